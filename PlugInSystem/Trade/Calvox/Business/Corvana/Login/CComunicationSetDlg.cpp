/*
 * Builds the communication settings dialog in code and moves values between its controls and
 * CSettings. OnInitDialog creates the controls, then fills them from the settings; the order
 * matters because the loading code uses the control pointers that BuildForm sets. While the dialog
 * is open, deleting a server changes the combo box and m_servers together, and clicks on the proxy
 * controls recompute which fields are enabled. The settings are written in OnOK alone, so leaving
 * by Cancel drops the edits.
 */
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

#include <tuple>

namespace {

// The literals are UTF-8, so they are decoded explicitly.
QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The server list is wide enough for a name and an address at 96 dpi.
constexpr int kServerListWidth = 260;

}  // namespace

// A dpi of 0 or less falls back to 96, so the font and the scaling never work with a useless
// value.
CComunicationSetDlg::CComunicationSetDlg(CSettings& settings, int dpi, CWnd* parent)
    : CDialog(parent), m_settings(settings), m_dpi(dpi > 0 ? dpi : 96)
{
}

CComunicationSetDlg::~CComunicationSetDlg() = default;

// Runs once per window, before anything touches the control members. The widgets get a Qt parent,
// which deletes them, so the member pointers do not own them. AddControl registers each control
// under its id, which is how EnableDlgItem and OnClicked find it later.
void CComunicationSetDlg::BuildForm()
{
    QWidget* widget = GetWidget();
    widget->setWindowTitle(Text("通讯设置"));
    widget->setFont(DialogTemplateFont(m_dpi));
    auto* outer = new QVBoxLayout(widget);

    auto* serverRow = new QHBoxLayout;
    serverRow->addWidget(new QLabel(Text("普通交易："), widget));
    m_serverList = new QComboBox(widget);
    m_serverList->setMinimumWidth(ScaleByDpi(kServerListWidth, m_dpi));
    m_serverList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    serverRow->addWidget(m_serverList, 1);
    AddControl(kServerListId, m_serverList);
    // Created and registered although hidden and disabled, so that code working by id finds them.
    for (const auto& [id, text] : {std::pair{kAddId, "添加"}, {kModifyId, "修改"}, {kDeleteId, "删除"}}) {
        auto* button = new QPushButton(Text(text), widget);
        // Keeps Enter for the OK button, which is the default; an auto-default button would take
        // it over when focused.
        button->setAutoDefault(false);
        button->setEnabled(false);
        button->setVisible(false);
        serverRow->addWidget(button);
        AddControl(id, button);
    }
    outer->addLayout(serverRow);

    auto* group = new QGroupBox(Text("代理设置"), widget);
    auto* grid = new QGridLayout(group);
    m_useProxy = new QCheckBox(Text("使用代理上网"), group);
    grid->addWidget(m_useProxy, 0, 0, 1, 4);
    AddControl(kUseProxyId, m_useProxy);
    // The group makes the three radios exclusive: checking one unchecks the others, which
    // CheckedKind relies on.
    auto* kinds = new QButtonGroup(group);
    int column = 0;
    // Each row carries the address of the member to fill, so the loop both builds the radio and
    // stores its pointer.
    for (const auto& [id, text, member] : {std::tuple{kSocks4Id, "SOCKET4协议", &m_socks4},
                                           {kSocks5Id, "SOCKET5协议", &m_socks5},
                                           {kHttpId, "HTTP代理", &m_http}}) {
        auto* radio = new QRadioButton(Text(text), group);
        kinds->addButton(radio);
        grid->addWidget(radio, 1, column++);
        AddControl(id, radio);
        *member = radio;
    }
    // One label and edit pair. The edit goes one column right of its label, so the port, with
    // column 2, has its label in column 2 and its edit in column 3.
    struct SField {
        int labelId;
        const char* label;
        int editId;
        QLineEdit* edit;
        int row;
        int column;
    };
    m_address = new QLineEdit(group);
    m_port = new CPriceEdit(group);
    m_user = new QLineEdit(group);
    m_password = new QLineEdit(group);
    m_password->setEchoMode(QLineEdit::Password);
    for (const SField& f : {SField{kAddressLabelId, "地  址：", kAddressId, m_address, 2, 0},
                            SField{kPortLabelId, "端口：", kPortId, m_port, 2, 2},
                            SField{kUserLabelId, "用户名：", kUserId, m_user, 3, 0},
                            SField{kPasswordLabelId, "密码：", kPasswordId, m_password, 3, 2}}) {
        auto* label = new QLabel(Text(f.label), group);
        grid->addWidget(label, f.row, f.column);
        grid->addWidget(f.edit, f.row, f.column + 1);
        AddControl(f.labelId, label);
        AddControl(f.editId, f.edit);
    }
    // Hiding the group hides its children too, yet they keep their values, and ReadProxyFields
    // still reads them on OK.
    group->setVisible(false);
    outer->addWidget(group);

    m_autoChoose = new QCheckBox(Text("连接最快站点"), widget);
    m_autoChoose->setVisible(false);
    outer->addWidget(m_autoChoose);
    AddControl(kAutoChooseId, m_autoChoose);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(Text("确定"), widget);
    ok->setDefault(true);
    auto* cancel = new QPushButton(Text("取消"), widget);
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    AddControl(IDOK, ok);
    AddControl(IDCANCEL, cancel);
    outer->addLayout(buttons);
    // Ties the window to the layout's size hint, so the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // Adding and changing a server are offered by nothing yet; their buttons stay hidden.
    OnClicked(kDeleteId, [this] { DeleteServer(); });
    // The checkbox has already toggled when its click is handled, so isChecked gives the new
    // state.
    OnClicked(kUseProxyId, [this] { EnableProxyFields(m_useProxy->isChecked()); });
    // A click on a kind is possible while the proxy is on, hence the fixed true. The fields are
    // recomputed because their enabling also depends on the kind.
    for (int kind : {kSocks4Id, kSocks5Id, kHttpId})
        OnClicked(kind, [this] { EnableProxyFields(true); });
}

bool CComunicationSetDlg::OnInitDialog()
{
    // Without a widget there is nothing to build on, and BuildForm would dereference null.
    if (GetWidget() == nullptr)
        return false;
    BuildForm();
    int selected = 0;
    const std::vector<SServerInfo>& servers = m_settings.GetServerList(&selected);
    for (const SServerInfo& server : servers)
        m_serverList->addItem(QString::fromStdString(ServerLine(server)));
    // For an empty list the working copy stays empty and m_selected stays 0.
    if (!servers.empty()) {
        // A stored index outside the list shows no selection: with three servers, 5 becomes -1.
        // The explicit call is needed even then, since a combo box selects its first item by
        // itself when filled.
        m_serverList->setCurrentIndex(selected >= 0 && selected < static_cast<int>(servers.size()) ? selected : -1);
        // From here the dialog works on its own copy, whose order must match the combo box rows,
        // because an index of one is used in the other.
        m_servers = servers;
        m_selected = selected;
    }
    LoadProxyFields();
    m_autoChoose->setChecked(m_settings.AutoChooseServer());
    // The layout gives the size only once asked; centring needs it.
    FitDialogToContents(GetWidget());
    CentreDialog(GetWidget(), WidgetOf(GetOwner()));
    return true;
}

void CComunicationSetDlg::LoadProxyFields()
{
    const SProxyFields fields = ProxyFieldsOf(m_settings.ProxySettings());
    m_useProxy->setChecked(fields.useProxy);
    // A kind other than Socks5 or Http checks the Socks4 radio, so that one radio is set when
    // EnableProxyFields asks for the kind.
    QAbstractButton* radio = fields.kind == ProxyKindChoice::Socks5 ? m_socks5
                             : fields.kind == ProxyKindChoice::Http ? m_http
                                                                    : m_socks4;
    radio->setChecked(true);
    m_address->setText(QString::fromStdString(fields.address));
    m_port->setText(QString::fromStdString(fields.port));
    m_user->setText(QString::fromStdString(fields.user));
    m_password->setText(QString::fromStdString(fields.password));
    // Comes last because it reads the checked radio. Setting a check from code is not a click, so
    // the click handlers do not do this.
    EnableProxyFields(fields.useProxy);
}

// None is the result when no radio is checked, as before LoadProxyFields has run.
ProxyKindChoice CComunicationSetDlg::CheckedKind() const
{
    if (m_socks4->isChecked())
        return ProxyKindChoice::Socks4;
    if (m_socks5->isChecked())
        return ProxyKindChoice::Socks5;
    if (m_http->isChecked())
        return ProxyKindChoice::Http;
    return ProxyKindChoice::None;
}

// ProxyFieldEnables decides from the switch and the checked kind; this only applies its three
// answers to the radios, the address and port pair, and the user and password pair. Labels follow
// their edits.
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

void CComunicationSetDlg::DeleteServer()
{
    // One server has to remain: with two in the list the first deletion works and the next is
    // refused with the message.
    if (m_servers.size() < 2) {
        (void)plat::MessageBox(GetSafeHwnd(), "最后一个站点，不能删除！", "提示", MB_OK);
        return;
    }
    const int index = m_serverList->currentIndex();
    // No selection gives -1. This also guards the erase below, which needs an index inside the
    // list.
    if (index < 0 || index >= static_cast<int>(m_servers.size()))
        return;
    // Row and element go together, so later indexes still match.
    m_serverList->removeItem(index);
    m_servers.erase(m_servers.begin() + index);
    m_selected = index;
    // Nothing is selected afterwards, so a second click deletes nothing until a server is picked,
    // rather than taking the neighbour.
    m_serverList->setCurrentIndex(-1);
}

// Reads the controls whether or not they are visible or enabled, so values typed or loaded earlier
// are kept when the proxy is switched off.
SProxyFields CComunicationSetDlg::ReadProxyFields() const
{
    SProxyFields fields;
    fields.useProxy = m_useProxy->isChecked();
    fields.kind = CheckedKind();
    fields.address = m_address->text().toStdString();
    fields.port = m_port->text().toStdString();
    fields.user = m_user->text().toStdString();
    fields.password = m_password->text().toStdString();
    return fields;
}

void CComunicationSetDlg::OnOK()
{
    // The combo box has the final word on the selection, since picking another row does not update
    // m_selected.
    m_selected = m_serverList->currentIndex();
    m_settings.SetServerList(m_servers, m_selected);
    const SProxySettings proxy = MakeProxySettings(ReadProxyFields());
    m_settings.SetProxySettings(&proxy);
    m_settings.SetAutoChooseServer(m_autoChoose->isChecked());
    // The base class comes last, after the controls have been read and the settings written.
    CDialog::OnOK();
}
