/*
 * Holds the fixed list that ties each menu path to the function making its window, a form number
 * and an optional flag. Rows hold makers rather than windows, so reading the table constructs
 * nothing. Several stock and bond rows share a maker and a number, such as 1006 for today's
 * orders, so a number alone does not identify a row; the path does. The number of the password
 * row, 1022, is that of its form, and 1065 matches the formId in CDataListView, so both places
 * have to change together.
 */
#include "Business/Sablet/Plugin/SabletWindowTable.h"

#include "Business/Sablet/FundGoods/CViewQueryFundGoods.h"
#include "Business/Sablet/Password/CModifyPasswordView.h"
#include "Business/Sablet/QueryList/CDataListView.h"
#include "Business/Sablet/QueryList/CShareHolderQuery.h"
#include "Business/Sablet/QueryList/CViewOrderCancel.h"
#include "Business/Sablet/QueryList/CViewQueryDeal.h"
#include "Business/Sablet/QueryList/CViewQueryDealHistory.h"
#include "Business/Sablet/QueryList/CViewQueryDelivery.h"
#include "Business/Sablet/QueryList/CViewQueryFundsFlows.h"
#include "Business/Sablet/QueryList/CViewQueryOrder.h"
#include "Business/Sablet/QueryList/CViewQueryOrderHistory.h"
#include "Business/Sablet/QueryList/CViewQueryStatement.h"
#include "Business/Sablet/QueryList/CViewQuerySummary.h"
#include "Business/Sablet/RiskTest/CViewCustomRiskTest.h"
#include "Business/Sablet/Voting/CViewWLTP.h"
#include "Business/Sablet/Voting/CViewWLTPCX.h"

namespace {

// The windows that are not part of the plug-in yet have no maker: each gets it here when it
// is. A flagged row's prototype keeps the path it is registered under.
constexpr SBusinessWindowEntry kEntries[] = {
    {"\\股票\\查询\\资金股份", &CViewQueryFundGoods::MakePrototype, 1002, true},
    {"\\股票\\查询\\当日委托", &CViewQueryOrder::MakePrototype, 1006},
    {"\\股票\\查询\\当日成交", &CViewQueryDeal::MakePrototype, 1008},
    {"\\股票\\查询\\历史委托", &CViewQueryOrderHistory::MakePrototype, 1010},
    {"\\股票\\查询\\历史成交", &CViewQueryDealHistory::MakePrototype, 1011},
    {"\\股票\\查询\\资金流水", &CViewQueryStatement::MakePrototype, 1016},
    {"\\股票\\查询\\交割单", &CViewQueryDelivery::MakePrototype, 1018},
    {"\\股票\\查询\\当日资金流水", &CViewQueryFundsFlows::MakePrototype, 1059},
    {"\\股票\\查询\\成交汇总查询", &CViewQuerySummary::MakePrototype, 1060},
    {"\\债券\\查询\\资金股份", &CViewQueryFundGoods::MakePrototype, 1002, true},
    {"\\债券\\查询\\当日委托", &CViewQueryOrder::MakePrototype, 1006},
    {"\\债券\\查询\\当日成交", &CViewQueryDeal::MakePrototype, 1008},
    {"\\债券\\查询\\历史委托", &CViewQueryOrderHistory::MakePrototype, 1010},
    {"\\债券\\查询\\历史成交", &CViewQueryDealHistory::MakePrototype, 1011},
    {"\\债券\\查询\\资金流水", &CViewQueryStatement::MakePrototype, 1016},
    {"\\债券\\查询\\成交汇总查询", &CViewQuerySummary::MakePrototype, 1060},
    {"\\股票\\撤单", &CViewOrderCancel::MakePrototype, 1047},
    {"\\债券\\债券撤单", &CViewOrderCancel::MakePrototype, 1047},
    {"\\股票\\股东列表", &CShareHolderQuery::MakePrototype, 1019},
    {"\\股票\\修改密码", &CModifyPasswordView::MakePrototype, 1022},
    {"\\股票\\客户风险级别评测", &CViewCustomRiskTest::MakePrototype, 1061},
    {"\\基金\\客户风险级别评测", &CViewCustomRiskTest::MakePrototype, 1061},
    {"\\股票\\网络投票\\投票", &CViewWLTP::MakePrototype, 1063},
    {"\\股票\\网络投票\\投票查询", &CViewWLTPCX::MakePrototype, 1064},
    {"\\股票\\预受要约\\要约查询", &CDataListView::MakePrototype, 1065, true},
};

}  // namespace

// The span refers straight to the constant array, which lives as long as the module, so callers
// may keep it without copying. Its length comes from the array itself: a new row needs no count
// adjusted.
std::span<const SBusinessWindowEntry> SabletWindowTable()
{
    return kEntries;
}
