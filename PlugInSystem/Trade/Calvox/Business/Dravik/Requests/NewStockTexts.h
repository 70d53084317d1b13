#pragma once

// The small text helpers of the new-stock windows.
#include <string>
#include <string_view>

// '0' "新股中签", '1' "中签缴款", '2' "中签确认", any other character the empty text.
[[nodiscard]] std::string GetWinningLotStatusText(char status);
// A STAR-market issue ("W", exactly: a lower-case "w" is another type), which draws on the
// STAR quota and is bought in at least 200 shares.
[[nodiscard]] bool IsStarMarketStockType(std::string_view stockType);
// A type "J" issue (exactly), bought in at least 100 shares; false for null.
[[nodiscard]] bool IsStockTypeJ(const char* stockType);
