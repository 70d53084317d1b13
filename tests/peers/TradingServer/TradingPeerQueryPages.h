#pragma once

// The query functions the trading-server peer answers page by page, as the counter system
// does: a request names how many rows it wants ("count") and the cursor of the last row it
// has ("poststr", empty for the first page); the answer holds the rows after that cursor, at
// most count of them, with the table's titles. A fixture of 250 rows arrives as 100, 100 and
// 50 (and an empty page after a full one).
#include <optional>
#include <string>

namespace peers::trading {

// The page of the fixture's answer text (GBK, "FUN=…&TBL_OUT=…") that the request text asks
// for; nothing when the function is not paged, the request names no count or the answer has
// no "poststr" column (then the whole answer is sent). A cursor the table does not hold gives
// an empty page.
[[nodiscard]] std::optional<std::string> QueryPage(const std::string& function, const std::string& requestText,
                                                   const std::string& answerText);

}  // namespace peers::trading
