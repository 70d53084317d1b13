#pragma once

// Tests the order windows make on answer fields (texts as read from answer tables; row 1 is
// the first data row). Market codes are the one-character codes of the field "market": '0',
// '2' Shenzhen, '1', '3' Shanghai, 'B' Beijing.
#include "Platform/Win32Types.h"

#include <string_view>

class CTextTable;

// The first character is '1' or '3'.
[[nodiscard]] BOOL IsShanghaiMarket(std::string_view market);
// A Shanghai security whose level ("stklevel") starts with '0' or 'U'. The third text is not
// read; callers pass it for the sake of the old signature.
[[nodiscard]] BOOL CheckMarketAccountType(std::string_view market, std::string_view level, std::string_view third);
// The currency ("moneytype": '0' renminbi, '1' Hong Kong dollar, '2' US dollar) a security
// of the market trades in: Shenzhen B shares in Hong Kong dollars, Shanghai B shares in US
// dollars, every other market (both A-share markets, Beijing, the connect markets, which
// settle in renminbi) in renminbi.
[[nodiscard]] char MoneyTypeOfMarket(std::string_view market);
// The exchange stock type ("jysstktype") is one of "1", "2", "3", "4", "36", "37".
[[nodiscard]] BOOL IsSpecialStockType(std::string_view stktype);
// REITs codes of the two exchanges.
[[nodiscard]] BOOL IsCode180(std::string_view code);
[[nodiscard]] BOOL IsCode508(std::string_view code);

// A data row whose "startdate" and "enddate" (yyyymmdd, both positive) hold the server's
// date. False without data rows or without the plug-in's manager (it tells the date).
[[nodiscard]] bool IsInDateRange(const CTextTable* table);
// The data row's "startdate" and "enddate" are both positive and hold date (yyyymmdd).
[[nodiscard]] bool RowHoldsDate(const CTextTable& table, int row, int date);
// A data row whose "busistatus" is "0", "7" or "07". False without data rows or manager.
[[nodiscard]] bool HasOpenBusiStatus(const CTextTable* table);
// Row 1's "stkattr" is "i", "k", "j" or "l": the STAR board's growth tier.
[[nodiscard]] bool IsStarGrowthTier(const CTextTable* table);
