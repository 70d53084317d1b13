#pragma once

// The counter's reason in an error answer (function code 2009): the code-page text from byte 8
// up to its terminator, read no further than the answer's bytes nor past maxBytes.
#include <cstddef>
#include <string>

struct TradeEventRecord;

// The reason as UTF-8; empty when the answer carries no text.
[[nodiscard]] std::string ErrorReasonText(const TradeEventRecord& record, std::size_t maxBytes = std::string::npos);
// The reason in the code page as it came, for a reader that cuts it before converting it.
[[nodiscard]] std::string ErrorReasonGbk(const TradeEventRecord& record, std::size_t maxBytes = std::string::npos);
