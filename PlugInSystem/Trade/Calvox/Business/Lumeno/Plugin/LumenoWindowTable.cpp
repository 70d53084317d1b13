#include "Business/Lumeno/Plugin/LumenoWindowTable.h"

namespace {

// No bond window is built yet: each row gets its class's maker here when it is, and until then
// the row is skipped as a prototype that cannot be made. The classes, by row: CBondTradeView
// (1, 2, 9, 10), CTanBondApplyView (3), CBondBatchApplyView (4), CMarginTradingRepurchaseView
// (5, 6), CBondDataListView (7, 8).
constexpr SBusinessWindowEntry kEntries[] = {
    {"\\债券\\债券买入", nullptr, 11008, true},
    {"\\债券\\债券卖出", nullptr, 11008, true},
    {"\\债券\\可转债申购", nullptr, 1011, false},
    {"\\债券\\可转债批量申购", nullptr, 1012, false},
    {"\\债券\\融资回购", nullptr, 1140, true},
    {"\\债券\\融券回购", nullptr, 1140, true},
    {"\\债券\\查询\\未到期回购查询", nullptr, 11007, true},
    {"\\债券\\查询\\标准券查询", nullptr, 11007, true},
    {"\\债券\\质押券入库", nullptr, 11008, true},
    {"\\债券\\质押券出库", nullptr, 11008, true},
};

}  // namespace

std::span<const SBusinessWindowEntry> LumenoWindowTable()
{
    return kEntries;
}
