#pragma once

// The counter's reason in an error answer (function code 2009): the code-page text from byte 8,
// read no further than the answer's bytes, as UTF-8.
#include <string>

struct TradeEventRecord;

// Empty when the answer carries no text.
[[nodiscard]] std::string ErrorReasonText(const TradeEventRecord& record);
