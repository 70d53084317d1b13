/*
 * Keeps the bond windows as constant rows and hands them out as a span. Several rows share a
 * maker, which tells them apart by the path alone.
 */
#include "Business/Lumeno/Plugin/LumenoWindowTable.h"

#include "Business/Lumeno/OrderEntry/CBondTradeView.h"
#include "Business/Lumeno/OrderEntry/CMarginTradingRepurchaseView.h"
#include "Business/Lumeno/QueryLists/CBondDataListView.h"
#include "Business/Lumeno/Subscription/CBondBatchApplyView.h"
#include "Business/Lumeno/Subscription/CTanBondApplyView.h"

namespace {

// Rows flagged true share their maker with another row; the two flagged false have a maker of
// their own. The query paths must equal the constants in CBondDataListView, since a differing one
// falls back to the unexpired repos.
constexpr SBusinessWindowEntry kEntries[] = {
    {"\\债券\\债券买入", &CBondTradeView::MakePrototype, 11008, true},
    {"\\债券\\债券卖出", &CBondTradeView::MakePrototype, 11008, true},
    {"\\债券\\可转债申购", &CTanBondApplyView::MakePrototype, 1011, false},
    {"\\债券\\可转债批量申购", &CBondBatchApplyView::MakePrototype, 1012, false},
    {"\\债券\\融资回购", &CMarginTradingRepurchaseView::MakePrototype, 1140, true},
    {"\\债券\\融券回购", &CMarginTradingRepurchaseView::MakePrototype, 1140, true},
    {"\\债券\\查询\\未到期回购查询", &CBondDataListView::MakePrototype, 11007, true},
    {"\\债券\\查询\\标准券查询", &CBondDataListView::MakePrototype, 11007, true},
    {"\\债券\\质押券入库", &CBondTradeView::MakePrototype, 11008, true},
    {"\\债券\\质押券出库", &CBondTradeView::MakePrototype, 11008, true},
};

}  // namespace

std::span<const SBusinessWindowEntry> LumenoWindowTable()
{
    // The array has static storage, so the span stays valid for the caller.
    return kEntries;
}
