/*
 * Gives the function number, page size and time-out text of a request kind by indexing one
 * constant array with the kind's numeric value. The array is built at compile time, so a reference
 * handed out stays valid for the whole run.
 */
#include "Business/Mirelle/FundRequest/FundKindTable.h"

#include <array>

namespace {

// Rows are found by position alone: each has to stand at the index of its EFundKind value, and the
// names at the line ends are not checked by the compiler. A row too many does not compile; a row
// too few does, and leaves a zeroed last entry with a null function.
constexpr std::array<SFundKindInfo, static_cast<std::size_t>(EFundKind::Count)> kKinds{{
    {"410502", 0, "请求资金超时！"},                 // Funds
    {"410810", 1000, "请求场外基金行情列表超时！"},  // OtcFundList
    {"410809", 100, "请求基金持仓超时！"},           // FundShares
    {"410815", 100, "请求当日委托超时！"},           // FundOrders
    {"417416", 0, "请求基金公司信息超时！"},         // FundCompanies
    {"410812", 100, "请求基金账号信息超时！"},       // FundAccounts
    {"410321", 0, nullptr},                          // CustomerInfo
    {"411808", 100, nullptr},                        // FundOrderHistory
    {"411811", 100, nullptr},                        // FundTradeHistory
    {"410887", 0, nullptr},                          // EContractAgreement
    {"410888", 0, nullptr},                          // EContractStatus
    {"410889", 0, nullptr},                          // EContractCheck
    {"410895", 0, nullptr},                          // EContractDoc
    {"410890", 100, nullptr},                        // WealthProducts
    {"99000120", 0, nullptr},                        // RiskSurvey
    {"410863", 100, nullptr},                        // CoolingOffOrders
    {"410849", 0, nullptr},                          // InvestmentPlans
    {"410898", 0, nullptr},                          // RedeemableDetail
    {"410899", 0, nullptr},                          // RedeemableQuantity
    {"411015", 0, nullptr},                          // RiskProfile
    {"410510", 100, "请求场内基金当日委托超时！"},   // ExchangeOrders
    {"410512", 100, "请求场内基金当日成交超时！"},   // ExchangeTrades
    {"411511", 100, "请求场内基金历史委托超时！"},   // ExchangeOrderHistory
    {"411513", 100, "请求场内基金历史成交超时！"},   // ExchangeTradeHistory
}};

}  // namespace

const SFundKindInfo& FundKindInfo(EFundKind kind)
{
    // The index is not checked here, so kind has to be below EFundKind::Count.
    return kKinds[static_cast<std::size_t>(kind)];
}
