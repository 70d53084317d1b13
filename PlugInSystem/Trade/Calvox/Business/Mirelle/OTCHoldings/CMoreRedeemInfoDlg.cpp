/*
 * Shows the dates on which shares of one fund open for redemption. OnInitDialog builds the
 * controls, collects the table rows of the fund's code and gives their numbers to the model, which
 * asks CellText for each cell's text. The list therefore holds row numbers, not copies, and the
 * date table must stay in place while the dialog is open. An answer without data rows shows one
 * red line instead.
 */
#include "Business/Mirelle/OTCHoldings/CMoreRedeemInfoDlg.h"

#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/List/CTableRowsModel.h"
#include "Common/Controls/List/ColumnLayout.h"
#include "Common/Controls/OrderFormWidgets.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/PluginGlobals.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <utility>

namespace {

constexpr QSize kClient96(300, 260);
constexpr QSize kButton96(75, 23);
constexpr int kColumnWidth = 120;          // at 96 dpi
constexpr int kPlaceholderWidth = 160;     // the red line's column at 96 dpi
constexpr int kRedeemListFontHeight = 12;  // at 96 dpi
constexpr int kIntegerSort = 0;
// The position is the list's column number: Columns uses these keys for the headers and CellText
// for reading the cells, so both follow a change of order.
constexpr const char* kKeys[] = {"allowredemptdate", "availablevol"};

// The first column's width is passed in because it also has to hold the line shown when there are
// no rows: 160 instead of 120.
ColumnLayout Columns(int firstWidth)
{
    return ColumnLayout({{kKeys[0], "开始赎回日期", firstWidth, kListFormatLeft, kIntegerSort, "", true},
                         {kKeys[1], "开放赎回份额", kColumnWidth, kListFormatLeft, kIntegerSort, "", true}});
}

}  // namespace

CMoreRedeemInfoDlg::CMoreRedeemInfoDlg(std::string code, const CTextTable& /*quantities*/, const CTextTable& dates,
                                       CWnd* parent)
    : CDialog(parent), m_code(std::move(code)), m_dates(dates),
      m_model(std::make_unique<CTableRowsModel>([this](int row, int column) { return CellText(row, column); }))
{
}

// The model is a member and is destroyed before the base class, so the list lets go of it first.
// The list is null if the dialog was never initialised.
CMoreRedeemInfoDlg::~CMoreRedeemInfoDlg()
{
    if (m_list != nullptr)
        m_list->SetModel(nullptr);
}

// The model is attached before rows and colours are set, and the window is sized and centred last.
bool CMoreRedeemInfoDlg::OnInitDialog()
{
    QWidget* widget = GetWidget();
    const int dpi = PluginDpi();
    widget->setFont(DialogTemplateFont(dpi));
    widget->setWindowTitle(QStringLiteral("可赎回明细"));
    auto* held = new QLabel(QStringLiteral("当前持有份额0.00份"), widget);
    m_list = new CMgListCtrlBase(widget);
    m_list->SubclassDlgItem(kList, this);
    m_list->SetListFont(ScaleByDpi(kRedeemListFontHeight, dpi), "宋体", false);
    m_list->SetSortable(true);
    auto* ok = new QPushButton(QStringLiteral("确定"), widget);
    auto* cancel = new QPushButton(QStringLiteral("取消"), widget);
    ok->setDefault(true);
    for (QPushButton* button : {ok, cancel})
        button->setFixedSize(ScaleByDpi(kButton96.width(), dpi), ScaleByDpi(kButton96.height(), dpi));
    AddControl(kHeld, held);
    AddControl(kList, m_list);
    AddControl(IDOK, ok);
    AddControl(IDCANCEL, cancel);

    std::vector<int> rows;
    double sum = 0.0;
    for (int row = 1; row < m_dates.GetRowCount(); ++row) {
        const char* ofcode = m_dates.GetValue(row, "ofcode");
        // The comparison is exact, so letter case counts.
        if (ofcode != nullptr && m_code == ofcode)
            rows.push_back(row);
        const char* volume = m_dates.GetValue(row, "availablevol");
        sum += volume != nullptr ? std::atof(volume) : 0.0;
    }
    m_list->SetModel(m_model.get());
    if (m_dates.GetRowCount() <= 1) {
        m_list->SetColumns(Columns(kPlaceholderWidth));
        // Row -1 is no table row: it marks the one line for which CellText returns the message.
        // The label above keeps its 0.00.
        m_model->Reset({-1}, 2);
        m_list->SetItemColor(0, kWhite, kRed);
    } else {
        m_list->SetColumns(Columns(kColumnWidth));
        m_model->Reset(rows, 2);
        // The rows share one colour, so the sort by date that follows does not change how they
        // look.
        for (std::size_t i = 0; i < rows.size(); ++i)
            m_list->SetItemColor(static_cast<int>(i), kWhite, kBlue);
        held->setText(QString::fromStdString(order_form::Format("当前持有份额：%.2f份", sum)));
        (void)m_list->SortByColumn(0, true);
    }

    auto* layout = new QVBoxLayout(widget);
    const int margin = ScaleByDpi(8, dpi);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(held);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    widget->resize(ScaleByDpi(kClient96.width(), dpi), ScaleByDpi(kClient96.height(), dpi));
    // Centring depends on the window's size, so it follows the resize.
    CentreDialog(widget, widget->parentWidget());
    return true;
}

// Called by the model with a table row and a list column. A negative row is the message line, with
// text in the first column; a column outside 0 and 1 would run past the keys and gives an empty
// text.
std::string CMoreRedeemInfoDlg::CellText(int tableRow, int column) const
{
    if (tableRow < 0)
        return column == 0 ? kNoRowsText : std::string();
    if (column < 0 || column > 1)
        return {};
    const char* value = m_dates.GetValue(tableRow, kKeys[column]);
    return value != nullptr ? value : "";
}
