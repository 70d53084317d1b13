/*
 * Shows one customer record in disabled edits and lets the investor accept or cancel it. A fixed
 * field table drives the dialog: OnInitDialog walks it once, FieldText fetches each cell and turns
 * a dictionary code into its name where it can, and each result becomes one grid row. The customer
 * table and the manager are held as plain pointers and not owned, so both must stay alive while
 * the dialog reads them.
 */
#include "Business/Mirelle/Suitability/CCustInfoConfirmDlg.h"

#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/PluginGlobals.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace mirelle {
namespace {

constexpr const char* kNote =
    "加*项目如果有误，请到营业部现场去修改，\n非加*项目如果有误，请使用“股票——修改资料”菜单自己修改。";
// Stars go by position: the first four entries of Fields() get one, so reordering that table
// changes which fields are starred. Rows 0 to 3 take the control ids 11071 to 11074.
constexpr int kStarredFields = 4;
constexpr QSize kButton96(75, 23);
constexpr int kEditWidth96 = 220;

void MakeRed(QLabel* label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    label->setPalette(palette);
}

}  // namespace

const std::array<CCustInfoConfirmDlg::SField, 8>& CCustInfoConfirmDlg::Fields()
{
    // Static storage keeps the returned reference valid after the call. The order of entries is
    // also the order of rows on screen.
    static constexpr std::array<SField, 8> kFields{{
        {11063, "客户姓名：", "custname", nullptr},
        {11068, "性别：", "sex", "Bkhxb"},
        {11064, "证件类型：", "idtype", "Bzjlx"},
        {21006, "证件号码：", "idno", nullptr},
        {11065, "联系电话：", "telno", nullptr},
        {11070, "邮政编码：", "postid", nullptr},
        {19003, "电子邮件：", "email", nullptr},
        {11067, "联系地址：", "addr", nullptr},
    }};
    return kFields;
}

CCustInfoConfirmDlg::CCustInfoConfirmDlg(const CTextTable* customer, CWnd* parent, ITradeBusiWndManager* manager)
    : CDialog(parent), m_customer(customer), m_manager(manager)
{
}

std::string CCustInfoConfirmDlg::FieldText(const SField& field) const
{
    return FieldText(m_customer, field, m_manager);
}

// A missing table, a table with only its title row or a null cell gives an empty text. A code that
// has no known name is shown as the code itself, so the investor still sees what the answer holds.
std::string CCustInfoConfirmDlg::FieldText(const CTextTable* customer, const SField& field, ITradeBusiWndManager* named)
{
    // Row 0 is the title row: the customer is the first data row. Cells and names are UTF-8.
    if (customer == nullptr || customer->GetRowCount() < 2)
        return {};
    const char* value = customer->GetValue(1, field.column);
    if (value == nullptr)
        return {};
    if (field.dictionary != nullptr) {
        // When neither the caller nor the plug-in supplies a manager, name stays null and the raw
        // value is returned.
        ITradeBusiWndManager* manager = named != nullptr ? named : PluginManager();
        const char* name = manager != nullptr ? manager->GetDictItemName(field.dictionary, value) : nullptr;
        if (name != nullptr && *name != '\0')
            return name;
    }
    return value;
}

bool CCustInfoConfirmDlg::OnInitDialog()
{
    QWidget* widget = GetWidget();
    const int dpi = PluginDpi();
    widget->setFont(DialogTemplateFont(dpi));
    widget->setWindowTitle(QString::fromUtf8("客户信息确认"));
    auto* grid = new QGridLayout;
    int row = 0;
    for (const SField& field : Fields()) {
        grid->addWidget(new QLabel(QString::fromUtf8(field.label), widget), row, 0, Qt::AlignRight);
        auto* edit = new QLineEdit(QString::fromStdString(FieldText(field)), widget);
        edit->setEnabled(false);
        edit->setMinimumWidth(ScaleByDpi(kEditWidth96, dpi));
        AddControl(field.id, edit);
        grid->addWidget(edit, row, 1);
        if (row < kStarredFields) {
            auto* star = new QLabel(QStringLiteral("*"), widget);
            MakeRed(star);
            // row still counts from the current field here, because it is advanced only at the end
            // of the loop.
            AddControl(kFirstStarId + row, star);
            grid->addWidget(star, row, 2);
        }
        ++row;
    }
    auto* note = new QLabel(QString::fromUtf8(kNote), widget);
    MakeRed(note);
    AddControl(kNoteId, note);
    auto* ok = new QPushButton(QString::fromUtf8("确定"), widget);
    auto* cancel = new QPushButton(QString::fromUtf8("取消"), widget);
    ok->setDefault(true);
    for (QPushButton* button : {ok, cancel})
        button->setFixedSize(ScaleByDpi(kButton96.width(), dpi), ScaleByDpi(kButton96.height(), dpi));
    AddControl(IDOK, ok);
    AddControl(IDCANCEL, cancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(widget);
    const int margin = ScaleByDpi(10, dpi);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addLayout(buttons);
    // Fitting needs the finished layout and centring needs the final size, so these two run last
    // and in this order.
    FitDialogToContents(widget);
    CentreDialog(widget, widget->parentWidget());
    return true;
}

}  // namespace mirelle
