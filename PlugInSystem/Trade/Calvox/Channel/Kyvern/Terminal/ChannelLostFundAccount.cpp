/*
 * Picks the fund account out of a raw login record, choosing its place by broker.
 */
#include "Channel/Kyvern/Terminal/ChannelLostFundAccount.h"

#include "Channel/Kyvern/Terminal/KyvernProductSettings.h"
#include "Common/Records/SKyvernAccountRecord.h"
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/RecordText.h"

#include <cstdlib>
#include <string>

std::int64_t ChannelLostFundAccount(std::span<const BYTE> record, std::string_view brokerId)
{
    if (record.size() < kAccountRecordSize)
        return 0;
    if (brokerId == kBrokerIdPlrh) {
        // The 32 bytes end just before the binary integer; strtoll stops at the first non-digit
        // and gives 0 when no number leads.
        const std::string text = GetRecordText(record.subspan(0, account_field::kLeadingText.size));
        return std::strtoll(text.c_str(), nullptr, 10);
    }
    return static_cast<std::int64_t>(le::Get64(record.data() + account_field::kFundAccount));
}
