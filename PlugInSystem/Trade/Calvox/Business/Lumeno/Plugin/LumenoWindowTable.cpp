#include "Business/Lumeno/Plugin/LumenoWindowTable.h"

#include "Business/Lumeno/OrderEntry/CBondTradeView.h"
#include "Business/Lumeno/OrderEntry/CMarginTradingRepurchaseView.h"

namespace {

// A row without a maker is skipped as a prototype that cannot be made, until its class is built:
// CTanBondApplyView (3), CBondBatchApplyView (4), CBondDataListView (7, 8).
constexpr SBusinessWindowEntry kEntries[] = {
    {"\\债券\\债券买入", &CBondTradeView::MakePrototype, 11008, true},
    {"\\债券\\债券卖出", &CBondTradeView::MakePrototype, 11008, true},
    {"\\债券\\可转债申购", nullptr, 1011, false},
    {"\\债券\\可转债批量申购", nullptr, 1012, false},
    {"\\债券\\融资回购", &CMarginTradingRepurchaseView::MakePrototype, 1140, true},
    {"\\债券\\融券回购", &CMarginTradingRepurchaseView::MakePrototype, 1140, true},
    {"\\债券\\查询\\未到期回购查询", nullptr, 11007, true},
    {"\\债券\\查询\\标准券查询", nullptr, 11007, true},
    {"\\债券\\质押券入库", &CBondTradeView::MakePrototype, 11008, true},
    {"\\债券\\质押券出库", &CBondTradeView::MakePrototype, 11008, true},
};

}  // namespace

std::span<const SBusinessWindowEntry> LumenoWindowTable()
{
    return kEntries;
}
