/*
 * Cuts the reason text out of an error answer's bytes and converts it to UTF-8 on request.
 */
#include "Common/Utility/ErrorReasonText.h"

#include "Common/Interfaces/TradeEventRecord.h"
#include "Platform/GbkCodec.h"

#include <algorithm>
#include <cstring>

std::string ErrorReasonGbk(const TradeEventRecord& record, std::size_t maxBytes)
{
    // The cast keeps the comparison signed, so a negative dataLength returns empty too instead of
    // becoming a huge size in the subtraction below.
    if (record.data == nullptr || record.dataLength <= static_cast<std::int32_t>(kErrorAnswerTextOffset))
        return {};
    const auto* text = reinterpret_cast<const char*>(record.data + kErrorAnswerTextOffset);
    const std::size_t room = std::min(static_cast<std::size_t>(record.dataLength) - kErrorAnswerTextOffset, maxBytes);
    return std::string(text, ::strnlen(text, room));
}

std::string ErrorReasonText(const TradeEventRecord& record, std::size_t maxBytes)
{
    return plat::GbkToUtf8(ErrorReasonGbk(record, maxBytes));
}
