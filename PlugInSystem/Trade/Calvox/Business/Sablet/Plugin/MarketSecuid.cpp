/*
 * Finds the current account's shareholder number for a market by taking the first login record
 * whose market code matches, ignoring case.
 */
#include "Business/Sablet/Plugin/MarketSecuid.h"

#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"

#include <string>

const char* GetMarketSecuid(const char* market)
{
    // The returned pointer refers to this string, so it holds only until the next call; no match
    // gives an empty text.
    static std::string secuid;
    secuid.clear();
    ITradeBusiWndManager* manager = PluginManager();
    SAccountInfo* account = manager != nullptr ? manager->GetCurrentAccount() : nullptr;
    if (account == nullptr || market == nullptr)
        return secuid.c_str();
    for (int i = 0; i < account->RecordCount(); ++i) {
        SKyvernAccountRecord record = account->LoginRecord(i);
        if (plat::EqualsNoCase(record.marketCode, market)) {
            secuid = std::move(record.shareholderAccount);
            break;
        }
    }
    return secuid.c_str();
}
