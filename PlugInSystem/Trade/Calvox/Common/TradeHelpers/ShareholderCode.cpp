/*
 * Scans an account's login records in index order and returns the first match. Each record is held
 * as a local value, so its text can be moved out.
 */
#include "Common/TradeHelpers/ShareholderCode.h"

#include "Common/Records/SAccountInfo.h"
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
