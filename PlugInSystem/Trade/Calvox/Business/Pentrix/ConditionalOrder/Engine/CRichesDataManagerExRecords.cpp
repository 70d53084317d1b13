/*
 * Builds the lists of funds, holdings, deals, past deals and deliveries from the tables kept in
 * memory. Each getter makes its list anew and assigns it whole over the caller's, so old rows
 * never mix with new ones; a null list is left alone.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesDataManagerEx.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"

namespace {

// The returned function keeps the raw manager pointer, so it must not be used after the manager is
// gone.
StockNameSuffix SuffixOf(ITradeBusiWndManager* manager)
{
    if (manager == nullptr)
        return {};
    return [manager](const std::string& code, const std::string& market) {
        // A null suffix becomes empty text, because a std::string must not be built from a null
        // pointer.
        const char* suffix = manager->GetStockNameSuffix(code.c_str(), market);
        return std::string(suffix != nullptr ? suffix : "");
    };
}

}  // namespace

void CRichesDataManagerEx::GetFundsItems(CTradeFundsList* items) const
{
    if (items != nullptr)
        *items = BuildFundsItems(&m_funds);
}

void CRichesDataManagerEx::GetHoldItems(CTradeHoldList* items) const
{
    if (items != nullptr)
        *items = BuildHoldItems(m_holdings.get(), SuffixOf(m_manager));
}

void CRichesDataManagerEx::GetDealItems(CTradeDealList* items) const
{
    if (items == nullptr)
        return;
    SDealSignalSources sources{&m_execRecords, &m_statuses, {}};
    // Without a store groupPeriod stays empty.
    if (m_store != nullptr)
        sources.groupPeriod = [this](std::int32_t groupId, DWORD tradeDate) {
            return m_store->GetGroupSignalType(groupId, tradeDate);
        };
    *items = BuildLinkedDealItems(&m_todayTrades, SuffixOf(m_manager), sources);
}

void CRichesDataManagerEx::GetDealHisItems(CTradeDealHisList* items) const
{
    if (items != nullptr)
        *items = BuildDealHisItems(&m_history.table, SuffixOf(m_manager));
}

void CRichesDataManagerEx::GetDeliveryItems(CTradeDeliveryList* items) const
{
    if (items != nullptr)
        *items = BuildDeliveryItems(&m_delivery.table, SuffixOf(m_manager));
}
