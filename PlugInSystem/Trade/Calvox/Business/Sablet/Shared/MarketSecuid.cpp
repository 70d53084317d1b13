/*
 * Asks for the current account anew on each call and keeps the result in one static string that
 * callers share.
 */
#include "Business/Sablet/Shared/MarketSecuid.h"

#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Utility/PluginGlobals.h"

const char* GetMarketSecuid(const char* market)
{
    static std::string secuid;
    ITradeBusiWndManager* manager = PluginManager();
    secuid = ShareholderCodeOf(manager != nullptr ? manager->GetCurrentAccount() : nullptr, market, 0);
    return secuid.c_str();
}
