#include "Business/Corvana/Login/CComunicationSetDlg.h"

#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Platform/Presenter.h"
#include "Services/Settings/CSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QString Q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The server list is wide enough for a name and an address at 96 dpi.
constexpr int kServerListWidth = 260;

}  // namespace

CComunicationSetDlg::CComunicationSetDlg(CSettings& settings, int dpi, CWnd* parent)
    : CDialog(parent), m_settings(settings), m_dpi(dpi > 0 ? dpi : 96)
{
}

CComunicationSetDlg::~CComunicationSetDlg() = default;

void CComunicationSetDlg::BuildForm()
{
    QWidget* widget = GetWidget();
    widget->setWindowTitle(Q("通讯设置"));
    widget->setFont(DialogTemplateFont(m_dpi));
    auto* outer = new QVBoxLayout(widget);

    auto* serverRow = new QHBoxLayout;
    serverRow->addWidget(new QLabel(Q("普通交易："), widget));
    auto* servers = new QComboBox(widget);
    servers->setMinimumWidth(ScaleByDpi(kServerListWidth, m_dpi));
    servers->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    serverRow->addWidget(servers, 1);
    AddControl(kServerListId, servers);
    for (const auto& [id, text] : {std::pair{kAddId, "添加"}, {kModifyId, "修改"}, {kDeleteId, "删除"}}) {
        auto* button = new QPushButton(Q(text), widget);
        button->setAutoDefault(false);
        button->setEnabled(false);
        button->setVisible(false);
        serverRow->addWidget(button);
        AddControl(id, button);
    }
    outer->addLayout(serverRow);

    auto* group = new QGroupBox(Q("代理设置"), widget);
    auto* grid = new QGridLayout(group);
    auto* useProxy = new QCheckBox(Q("使用代理上网"), group);
    grid->addWidget(useProxy, 0, 0, 1, 4);
    AddControl(kUseProxyId, useProxy);
    auto* kinds = new QButtonGroup(group);
    int column = 0;
    for (const auto& [id, text] :
         {std::pair{kSocks4Id, "SOCKET4协议"}, {kSocks5Id, "SOCKET5协议"}, {kHttpId, "HTTP代理"}}) {
        auto* radio = new QRadioButton(Q(text), group);
        kinds->addButton(radio);
        grid->addWidget(radio, 1, column++);
        AddControl(id, radio);
    }
    struct SField {
        int labelId;
        const char* label;
        int editId;
        int row;
        int column;
    };
    for (const SField& f :
         {SField{kAddressLabelId, "地  址：", kAddressId, 2, 0}, SField{kPortLabelId, "端口：", kPortId, 2, 2},
          SField{kUserLabelId, "用户名：", kUserId, 3, 0}, SField{kPasswordLabelId, "密码：", kPasswordId, 3, 2}}) {
        auto* label = new QLabel(Q(f.label), group);
        QLineEdit* edit = f.editId == kPortId ? new CPriceEdit(group) : new QLineEdit(group);
        if (f.editId == kPasswordId)
            edit->setEchoMode(QLineEdit::Password);
        grid->addWidget(label, f.row, f.column);
        grid->addWidget(edit, f.row, f.column + 1);
        AddControl(f.labelId, label);
        AddControl(f.editId, edit);
    }
    group->setVisible(false);
    outer->addWidget(group);

    auto* autoChoose = new QCheckBox(Q("连接最快站点"), widget);
    autoChoose->setVisible(false);
    outer->addWidget(autoChoose);
    AddControl(kAutoChooseId, autoChoose);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(Q("确定"), widget);
    ok->setDefault(true);
    auto* cancel = new QPushButton(Q("取消"), widget);
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    AddControl(IDOK, ok);
    AddControl(IDCANCEL, cancel);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

bool CComunicationSetDlg::OnInitDialog()
{
    if (GetWidget() == nullptr)
        return false;
    BuildForm();
    auto* list = static_cast<QComboBox*>(GetDlgItem(kServerListId));
    int selected = 0;
    const std::vector<SServerInfo>& servers = m_settings.GetServerList(&selected);
    for (const SServerInfo& server : servers)
        list->addItem(QString::fromStdString(ServerLine(server)));
    if (!servers.empty()) {
        list->setCurrentIndex(selected >= 0 && selected < static_cast<int>(servers.size()) ? selected : -1);
        m_servers = servers;
        m_selected = selected;
    }
    LoadProxyFields();
    CheckDlgButton(kAutoChooseId, m_settings.AutoChooseServer() ? BST_CHECKED : BST_UNCHECKED);
    // The layout gives the size only once asked; centring needs it.
    GetWidget()->adjustSize();
    CentreDialog(GetWidget(), WidgetOf(GetOwner()));
    return true;
}

void CComunicationSetDlg::LoadProxyFields()
{
    const SProxyFields fields = ProxyFieldsOf(m_settings.ProxySettings());
    CheckDlgButton(kUseProxyId, fields.useProxy ? BST_CHECKED : BST_UNCHECKED);
    const int radio = fields.kind == ProxyKindChoice::Socks5 ? kSocks5Id
                      : fields.kind == ProxyKindChoice::Http ? kHttpId
                                                             : kSocks4Id;
    CheckDlgButton(radio, BST_CHECKED);
    SetDlgItemText(kAddressId, fields.address);
    SetDlgItemText(kPortId, fields.port);
    SetDlgItemText(kUserId, fields.user);
    SetDlgItemText(kPasswordId, fields.password);
    EnableProxyFields(fields.useProxy);
}

ProxyKindChoice CComunicationSetDlg::CheckedKind() const
{
    if (IsDlgButtonChecked(kSocks4Id) == BST_CHECKED)
        return ProxyKindChoice::Socks4;
    if (IsDlgButtonChecked(kSocks5Id) == BST_CHECKED)
        return ProxyKindChoice::Socks5;
    if (IsDlgButtonChecked(kHttpId) == BST_CHECKED)
        return ProxyKindChoice::Http;
    return ProxyKindChoice::None;
}

void CComunicationSetDlg::EnableProxyFields(bool on)
{
    const SProxyEnables enables = ProxyFieldEnables(on, CheckedKind());
    for (int id : {kSocks4Id, kSocks5Id, kHttpId})
        EnableDlgItem(id, enables.kinds);
    for (int id : {kAddressLabelId, kAddressId, kPortLabelId, kPortId})
        EnableDlgItem(id, enables.address);
    for (int id : {kUserLabelId, kUserId, kPasswordLabelId, kPasswordId})
        EnableDlgItem(id, enables.credentials);
}

BOOL CComunicationSetDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kDeleteId: DeleteServer(); return TRUE;
        case kUseProxyId: EnableProxyFields(IsDlgButtonChecked(kUseProxyId) == BST_CHECKED); return TRUE;
        case kSocks4Id:
        case kSocks5Id:
        case kHttpId: EnableProxyFields(true); return TRUE;
        case kAddId:
        case kModifyId: return TRUE;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CComunicationSetDlg::DeleteServer()
{
    if (m_servers.size() < 2) {
        (void)plat::MessageBox(GetSafeHwnd(), "最后一个站点，不能删除！", "提示", MB_OK);
        return;
    }
    auto* list = static_cast<QComboBox*>(GetDlgItem(kServerListId));
    const int index = list->currentIndex();
    if (index < 0 || index >= static_cast<int>(m_servers.size()))
        return;
    list->removeItem(index);
    m_servers.erase(m_servers.begin() + index);
    m_selected = index;
    list->setCurrentIndex(-1);
}

SProxyFields CComunicationSetDlg::ReadProxyFields() const
{
    SProxyFields fields;
    fields.useProxy = IsDlgButtonChecked(kUseProxyId) == BST_CHECKED;
    fields.kind = CheckedKind();
    fields.address = GetDlgItemText(kAddressId);
    fields.port = GetDlgItemText(kPortId);
    fields.user = GetDlgItemText(kUserId);
    fields.password = GetDlgItemText(kPasswordId);
    return fields;
}

void CComunicationSetDlg::OnOK()
{
    m_selected = static_cast<QComboBox*>(GetDlgItem(kServerListId))->currentIndex();
    m_settings.SetServerList(m_servers, m_selected);
    const SProxySettings proxy = MakeProxySettings(ReadProxyFields());
    m_settings.SetProxySettings(&proxy);
    m_settings.SetAutoChooseServer(IsDlgButtonChecked(kAutoChooseId) == BST_CHECKED);
    CDialog::OnOK();
}
