/*
 * Holds the fixed table that ties each window's menu path to the function making its prototype,
 * its form number and, for some rows, a flag. The two winning-lot rows share one function and the
 * number 5029, so only path and flag tell them apart. The path of row 5026 repeats
 * CViewNewGoodsCanBuy::kPath, so a change to one must be made in the other.
 */
#include "Business/Dravik/Plugin/DravikWindowTable.h"

#include "Business/Dravik/Queries/CViewNewGoodsCanBuy.h"
#include "Business/Dravik/Queries/CViewPaySequence.h"
#include "Business/Dravik/Queries/CViewQueryHisSuccess.h"
#include "Business/Dravik/Queries/CViewQueryNewGoodsLimit.h"
#include "Business/Dravik/Queries/CViewQueryNumber.h"
#include "Business/Dravik/Queries/CViewQueryWaitPay.h"
#include "Business/Dravik/Subscribe/CViewNewGoodsBatchBuy.h"
#include "Business/Dravik/Subscribe/CViewNewGoodsBuy.h"
#include "Business/Dravik/Subscribe/CViewNewGoodsBuyBJ.h"

namespace {

// The winning-lot rows carry their mode in the flag.
constexpr SBusinessWindowEntry kEntries[] = {
    {"\\股票\\新股申购\\新股申购", &CViewNewGoodsBuy::MakePrototype, 5000},
    {"\\股票\\新股申购\\北交所新股申购", &CViewNewGoodsBuyBJ::MakePrototype, 5032},
    {"\\股票\\新股申购\\新股批量申购", &CViewNewGoodsBatchBuy::MakePrototype, 5022},
    {"\\股票\\新股申购\\新股申购中签顺序设置", &CViewPaySequence::MakePrototype, 5023},
    {"\\股票\\新股申购\\新股申购待缴款查询", &CViewQueryWaitPay::MakePrototype, 5024},
    {"\\股票\\新股申购\\可申购新股查询", &CViewNewGoodsCanBuy::MakePrototype, 5026},
    {"\\股票\\新股申购\\配号查询", &CViewQueryNumber::MakePrototype, 5027},
    {"\\股票\\新股申购\\中签查询", &CViewQueryHisSuccess::MakePrototype, 5029, false},
    {"\\股票\\新股申购\\历史中签查询", &CViewQueryHisSuccess::MakePrototype, 5029, true},
    {"\\股票\\新股申购\\新股申购额度查询", &CViewQueryNewGoodsLimit::MakePrototype, 5030},
};

}  // namespace

// The span points into a constant array of static lifetime, so callers may keep it.
std::span<const SBusinessWindowEntry> DravikWindowTable()
{
    return kEntries;
}
