#pragma once

// The rules of the funds and positions view that need no window: which funds rows the summary
// band shows and what each of its seven texts reads, the band's column widths, the listed
// holdings and their row colour and cell texts, where the order jumps go from each of the
// view's two menu paths, and which typed cost prices may be sent.
#include "Common/Controls/ColorRef.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CTextTable;

inline constexpr const char* kFundGoodsStockPath = "\\股票\\查询\\资金股份";
inline constexpr const char* kFundGoodsBondPath = "\\债券\\查询\\资金股份";

// The funds table's data rows the band shows, in table order: a single row always; of several
// those whose "fundid" is the account's fund number, or all of them when none is; none of
// several without an account.
[[nodiscard]] std::vector<int> ShownFundRows(const CTextTable& funds, std::optional<std::int64_t> fundNumber);

// Over the holdings of one currency (compared without case): the reference market value sums
// "mktval" of the rows whose "mtkcalflag" is "1", the profit sums "proincome" of all of them.
struct SCurrencySums {
    double referenceValue = 0.0;
    double profit = 0.0;
};
[[nodiscard]] SCurrencySums CurrencySums(const CTextTable& holdings, std::string_view moneytype);
// US dollars ("2") with three decimals, every other currency with two.
[[nodiscard]] std::string FormatCurrencyAmount(double value, std::string_view moneytype);

inline constexpr int kBandTextCount = 7;
using FundBandTexts = std::array<std::string, kBandTextCount>;
// The seven texts of funds row `row`: currency, balance, available, drawable (the first
// max-draw row of the currency, without case), reference market value, assets, profit.
[[nodiscard]] FundBandTexts MakeFundBandTexts(const CTextTable& funds, int row, const CTextTable& maxDraw,
                                              const CTextTable& holdings, const std::string& currencyName);

// A band column's width in pixels from its widest text (none: no rows or no holdings): 50 sp
// unless the widest lies within 5 to 200 sp.
[[nodiscard]] int BandColumnWidth(std::optional<int> widest, int dpi);

// Where the texts of a band line go on a band `room` pixels wide: in columns of the given widths
// from the left, each after a gap; a column that would run past the room starts a new row of the
// line at the left, so that every line wraps alike and its columns stay under each other. A
// column wider than the whole room still takes a row of its own.
struct SBandPlaces {
    std::array<int, kBandTextCount> row{};   // from 0 within the line
    std::array<int, kBandTextCount> left{};  // pixels from the band's left edge
    int rows = 1;                            // the rows a line takes
};
[[nodiscard]] SBandPlaces PlaceBandTexts(const std::array<int, kBandTextCount>& widths, int gap, int room);

// The order windows the view opens, by its own menu path; null where nothing opens (the
// conditional sell from the bond path).
enum class EFundJump { Buy, Sell, ConditionalSell };
[[nodiscard]] const char* FundJumpPath(EFundJump jump, std::string_view viewPath);

// Holdings of markets 0, 1, 2, 3, 5, B and S are listed.
[[nodiscard]] bool IsListedHoldingMarket(std::string_view market);
// Red above the float epsilon, blue below its negative, black between.
[[nodiscard]] COLORREF HoldingRowColour(std::string_view proincome);
// The gain on the profit price in percent ("%0.2f"), "-- --" without a positive profit price.
[[nodiscard]] std::string IncomePercentText(std::string_view profitprice, std::string_view lastprice);

// Digits with at most one '.', at least one digit: what is confirmed as a number is then what
// is sent as text.
[[nodiscard]] bool IsDecimalText(std::string_view text);
