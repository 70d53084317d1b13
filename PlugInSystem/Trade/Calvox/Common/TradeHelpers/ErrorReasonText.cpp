/*
 * Extracts the reason text from an error answer's bytes and converts it to UTF-8.
 */
#include "Common/TradeHelpers/ErrorReasonText.h"

#include "Common/Interfaces/TradeEventRecord.h"
#include "Platform/GbkCodec.h"

#include <cstring>
#include <string_view>

std::string ErrorReasonText(const TradeEventRecord& record)
{
    // The offset is cast to signed so that a negative length also ends here.
    if (record.data == nullptr || record.dataLength <= static_cast<std::int32_t>(kErrorAnswerTextOffset))
        return {};
    const auto* text = reinterpret_cast<const char*>(record.data + kErrorAnswerTextOffset);
    const std::size_t room = static_cast<std::size_t>(record.dataLength) - kErrorAnswerTextOffset;
    // The text may fill the answer without a terminating zero.
    return plat::GbkToUtf8(std::string_view(text, ::strnlen(text, room)));
}
