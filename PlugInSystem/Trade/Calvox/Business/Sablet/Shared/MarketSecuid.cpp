#include "Business/Sablet/Shared/MarketSecuid.h"

#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"

std::string ShareholderCodeOf(SAccountInfo* account, const char* market, std::int64_t customerId)
{
    if (account == nullptr || market == nullptr)
        return {};
    for (int i = 0; i < account->RecordCount(); ++i) {
        SKyvernAccountRecord record = account->LoginRecord(i);
        if (plat::EqualsNoCase(record.marketCode, market) && (customerId <= 0 || record.customerId == customerId))
            return std::move(record.shareholderAccount);
    }
    return {};
}

const char* GetMarketSecuid(const char* market)
{
    static std::string secuid;
    ITradeBusiWndManager* manager = PluginManager();
    secuid = ShareholderCodeOf(manager != nullptr ? manager->GetCurrentAccount() : nullptr, market, 0);
    return secuid.c_str();
}
