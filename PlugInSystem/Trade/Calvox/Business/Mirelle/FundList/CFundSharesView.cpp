/*
 * Shows fund holdings in a list, with a painted summary line per currency above it and a column of
 * controls to its right. Refresh empties the list and sends the requests. The funds answer decides
 * how many band lines there are, so it lays the window out again; the shares answer fills the list
 * and adds up market values per currency. BandLines joins both answers, and painting and width
 * measuring go through it. A row's colour and its gain text both come from Profit.
 */
#include "Business/Mirelle/FundList/CFundSharesView.h"

#include "Business/Mirelle/FundList/FundListCellText.h"
#include "Business/Mirelle/FundList/FundListPaths.h"
#include "Common/Controls/CDialogGround.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Controls/TradeDrawing.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Utility/PluginGlobals.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

// A gain at or below this counts as none, so a flat holding with a tiny floating point residue
// stays blue.
constexpr double kGainEpsilon = 0.0001;
constexpr char kRenminbi = '0';
constexpr int kBandTop = 5;      // at 96 dpi
constexpr int kListLeft = 3;     // at 96 dpi
constexpr int kButtonGap = 5;    // at 96 dpi
constexpr int kRightMargin = 6;  // at 96 dpi

QString Formatted(const char* format, const std::string& value)
{
    return QString::fromUtf8(format).arg(QString::fromStdString(value));
}

}  // namespace

CFundSharesView::CFundSharesView() : CFundListFrame(kFundSharesPath, {kList, kCount, kRefresh, kOutput}) {}

QWidget* CFundSharesView::MakeGround()
{
    return CDialogGround::Painted([this](QPainter& painter) { Paint(painter); });
}

void CFundSharesView::Refresh()
{
    if (GetSafeHwnd() == kNullHwnd)
        return;
    // The company names feed the "taname" column; once held they are not asked again.
    if (Table(EFundKind::FundCompanies).GetRowCount() <= 1)
        RequestFundCompanies();
    ClearRows();
    RequestFunds();
    RequestFundShares(nullptr);
}

// A missing value reads as 0, as does text atof cannot parse, so the sums and gains need no null
// checks of their own.
double CFundSharesView::Number(int row, const char* column) const
{
    const char* value = Table(EFundKind::FundShares).GetValue(row, column);
    return value != nullptr ? std::atof(value) : 0.0;
}

double CFundSharesView::Profit(int tableRow) const
{
    // 1000 shares at a nav of 1.25 and a cost of 1.10 give 1000 x 0.15 = 150.
    return Number(tableRow, "ofbal") * (Number(tableRow, "nav") - Number(tableRow, "currentcost"));
}

COLORREF CFundSharesView::RowColour(int tableRow) const
{
    return Profit(tableRow) > kGainEpsilon ? kRed : kBlue;
}

std::string CFundSharesView::OwnCellText(int tableRow, int column) const
{
    const std::vector<SListColItem>& columns = GetColumnItems();
    // Row 0 holds the titles and a row past the answer has no figures, so both go to the base
    // class, as do the other columns.
    if (tableRow > 0 && column >= 0 && column < static_cast<int>(columns.size()) &&
        columns[static_cast<std::size_t>(column)].key == "totalprofitqty" &&
        tableRow < Table(EFundKind::FundShares).GetRowCount()) {
        return FundHoldingProfitText(Profit(tableRow));
    }
    return CFundListFrame::OwnCellText(tableRow, column);
}

void CFundSharesView::OnFundsAnswer()
{
    // The number of currency rows sets the band's height, so the list has to move before the
    // repaint.
    Layout(GetWidget()->width(), GetWidget()->height());
    GetWidget()->update();
}

void CFundSharesView::OnFundSharesAnswer()
{
    const CTextTable& shares = Table(EFundKind::FundShares);
    std::vector<int> rows;
    // Without this a repeated answer would add to the old sums.
    m_marketValueSums.clear();
    for (int row = 1; row < shares.GetRowCount(); ++row) {
        rows.push_back(row);
        const char* moneytype = shares.GetValue(row, "moneytype");
        // A row of 100.50 in '0' and one of 50.25 without a moneytype both land under '0', which
        // then holds 150.75.
        const char currency = moneytype != nullptr && *moneytype != '\0' ? *moneytype : kRenminbi;
        m_marketValueSums[currency] += Number(row, "marketvalue");
    }
    ShowRows(rows);
    // The band shows the new sum.
    GetWidget()->update();
}

SummaryBandLines CFundSharesView::BandLines() const
{
    SummaryBandLines lines;
    const CTextTable& funds = Table(EFundKind::Funds);
    ITradeBusiWndManager* manager = Manager();
    const auto text = [&funds](int row, const char* column) {
        const char* value = funds.GetValue(row, column);
        return std::string(value != nullptr ? value : "");
    };
    for (int row = 1; row < funds.GetRowCount(); ++row) {
        const std::string moneytype = text(row, "moneytype");
        const std::string currency =
            manager != nullptr && !moneytype.empty() ? manager->GetCurrencyName(moneytype[0]) : std::string();
        // Falls back to '0' just as OnFundSharesAnswer does, so the keys match; a currency with no
        // summed holdings shows 0.00.
        const auto own = m_marketValueSums.find(moneytype.empty() ? kRenminbi : moneytype[0]);
        char sum[64];
        std::snprintf(sum, sizeof sum, "%.2f", own != m_marketValueSums.end() ? own->second : 0.0);
        lines.push_back({Formatted("%1：", currency), Formatted("余额：%1", text(row, "fundbal")),
                         Formatted("可用：%1", text(row, "fundavl")), Formatted("基金市值：%1", sum),
                         Formatted("资产：%1", text(row, "marketvalue"))});
    }
    return lines;
}

std::vector<int> CFundSharesView::BandSlotWidths() const
{
    return SummaryBandSlotWidths(List()->font(), BandLines(), PluginDpi());
}

void CFundSharesView::Paint(QPainter& painter)
{
    const int dpi = PluginDpi();
    PaintGradientBackground(painter, GetWidget()->rect());
    painter.setPen(QApplication::palette().color(QPalette::ButtonText));
    PaintSummaryBand(painter, List()->font(), BandLines(), ScaleByDpi(kBandTop, dpi), kBandLineHeight, dpi);
}

void CFundSharesView::Layout(int cx, int cy)
{
    const int dpi = PluginDpi();
    // Row 0 is the title row, so 3 rows mean 2 lines; one line stays reserved while there are no
    // funds.
    const int lines = std::max(1, Table(EFundKind::Funds).GetRowCount() - 1);
    const int top = kBandLineHeight * lines;
    QPushButton* refresh = Refresher();
    const int left = ScaleByDpi(kListLeft, dpi);
    // With cx 800 and a button 80 wide at 96 dpi, right is 800 - 6 - 80 = 714, so the list spans 3
    // to 714 and the controls start at 717.
    const int right = cx - ScaleByDpi(kRightMargin, dpi) - refresh->width();
    List()->setGeometry(left, top, std::max(0, right - left), std::max(0, cy - top));
    // The count, refresh and export stacked to the right of the list.
    int y = top;
    const int x = right + ScaleByDpi(kListLeft, dpi);
    for (QWidget* control :
         {static_cast<QWidget*>(CountLabel()), static_cast<QWidget*>(refresh), static_cast<QWidget*>(Outputter())}) {
        control->setGeometry(x, y, refresh->width(), refresh->height());
        y += refresh->height() + ScaleByDpi(kButtonGap, dpi);
    }
}
