/*
 * Ties each bank window's menu path to the function that makes its prototype and to its form
 * number; the span stays valid because the table is static.
 */
#include "Business/Ostavi/Plugin/OstaviWindowTable.h"

#include "Business/Ostavi/Records/CViewQueryTrans.h"
#include "Business/Ostavi/Transfer/CViewQueryBalance.h"
#include "Business/Ostavi/Transfer/CViewTransAccount.h"

namespace {

constexpr SBusinessWindowEntry kEntries[] = {
    {"\\股票\\银证业务\\银证转账", &CViewTransAccount::MakePrototype, 6000},
    {"\\股票\\银证业务\\银行余额", &CViewQueryBalance::MakePrototype, 6001},
    {"\\股票\\银证业务\\转账查询", &CViewQueryTrans::MakePrototype, 6002},
};

}  // namespace

std::span<const SBusinessWindowEntry> OstaviWindowTable()
{
    return kEntries;
}
