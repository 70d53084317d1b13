/*
 * Adapts shared trade helpers to the bond windows and turns short codes and dialog results into
 * what those windows show. The amount text and the name column go on to global helpers with this
 * plug-in's settings filled in. ChooseMarket runs the dialog and leaves the reading of its result
 * to MarketOfChoice, so both give the same market for the same result.
 */
#include "Business/Lumeno/Display/BondDisplayHelpers.h"

#include "Common/Controls/CMarketChooseDlg.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Request/CTextTable.h"
#include "Common/TradeHelpers/OrderAmountText.h"
#include "Common/TradeHelpers/StockNameColumn.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <QWidget>

namespace lumeno {

BOOL FormatOrderAmountText(int quantity, double price, std::string* out, int unit, bool atPrice)
{
    // The leading :: names the shared helper outside this namespace, not this function.
    return ::FormatOrderAmountText(quantity, price, out, SOrderAmountStyle{unit == kShareUnit, "\t", true, atPrice});
}

void FillSecurityNameColumn(const CTextTable& table, std::span<const int> itemRows, std::map<int, std::string>& names,
                            ITradeBusiWndManager* manager)
{
    // Stays an empty function without a manager. The lambda refers to table and manager, so it
    // must not outlive them.
    std::function<std::string(int)> suffix;
    if (manager != nullptr)
        suffix = [&table, manager](int row) {
            const char* code = table.GetValue(row, "stkcode");
            const char* market = table.GetValue(row, "market");
            // Missing cells become "" before the call, and a null answer becomes "" after it,
            // because building a std::string from a null pointer is undefined.
            const char* text =
                manager->GetStockNameSuffix(code != nullptr ? code : "", market != nullptr ? market : "");
            return std::string(text != nullptr ? text : "");
        };
    FillStockNameColumn(table, itemRows, names, suffix);
}

void InvalidateDlgItem(CWnd* parent, int controlId)
{
    auto* window = dynamic_cast<CWidgetWnd*>(parent);
    QWidget* surface = window != nullptr ? window->GetWidget() : nullptr;
    QWidget* control = window != nullptr ? window->GetDlgItem(controlId) : nullptr;
    if (surface == nullptr || control == nullptr)
        return;
    // QWidget::update takes the surface's own coordinates, so the control's corner is mapped there
    // first. A control at (30, 40) of size 80×20 repaints just that rectangle of the surface.
    // mapTo needs the surface to be an ancestor of the control.
    const QRect area(control->mapTo(surface, QPoint(0, 0)), control->size());
    surface->update(area);
}

char MarketOfChoice(int modalResult)
{
    return ChosenMarketOf(modalResult) == EChosenMarket::Shenzhen ? '0' : '1';
}

char ChooseMarket(CWnd* parent)
{
    CMarketChooseDlg dialog(parent, CMarketChooseDlg::kBondTemplateId);
    return MarketOfChoice(static_cast<int>(dialog.DoModal()));
}

std::string RepoTypeName(const std::string& stktype)
{
    // Only the first character decides, and upper and lower case differ: "G1" reads as 'G', while
    // "g" comes back unchanged. An empty type takes the default branch and stays empty.
    switch (stktype.empty() ? '\0' : stktype[0]) {
    case '3': return "国债回购";
    case '6': return "企业回购";
    case 'G': return "国债质押回购";
    case 'H': return "企债质押回购";
    case 'K': return "报价回购";
    default: return stktype;
    }
}

}  // namespace lumeno
