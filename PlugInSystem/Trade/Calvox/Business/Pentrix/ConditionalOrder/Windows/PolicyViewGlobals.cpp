/*
 * Keeps the process-wide pointers, calendar and maker behind accessor functions; the two manager
 * pointers are stored without ownership, so their setter must replace them before the object goes
 * away.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/PolicyViewGlobals.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"

namespace {

CRichesDataManagerEx* g_dataManager = nullptr;
CTransDataManager* g_transferManager = nullptr;

TransferManagerMaker& Maker()
{
    // Built on first use and empty until a maker is set.
    static TransferManagerMaker maker;
    return maker;
}

}  // namespace

CRichesDataManagerEx* PolicyDataManager()
{
    return g_dataManager;
}

void SetPolicyDataManager(CRichesDataManagerEx* manager)
{
    g_dataManager = manager;
}

CTransDataManager* PolicyTransferManager()
{
    return g_transferManager;
}

void SetPolicyTransferManager(CTransDataManager* manager)
{
    g_transferManager = manager;
}

CTradeCalendar& ProcessTradeCalendar()
{
    // Created by the first call and kept until the process ends.
    static CTradeCalendar calendar(CPolicyClock::Process());
    return calendar;
}

void SetTransferManagerMaker(TransferManagerMaker maker)
{
    Maker() = std::move(maker);
}

const TransferManagerMaker& GetTransferManagerMaker()
{
    return Maker();
}
