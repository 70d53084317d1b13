#pragma once

// The rules of the order views' holdings list that do not need its window: which holdings a
// view lists, which views get the watch-mark column, whether a holding is watched, which
// watched stocks are no longer held, and the cell texts of an export.
#include "Common/ReqData/STradeStockInterestItem.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

class CTextTable;
class IHoldDataHelper;
struct SListColItem;

// The holdings of the conversion and put-back view are bonds, of the warrant exercise view
// warrants; every other view lists every holding of a listed market.
enum class EHoldingsFamily { All, Bonds, Warrants };

[[nodiscard]] EHoldingsFamily HoldingsFamilyOf(std::string_view ownerPath);
[[nodiscard]] bool BelongsToFamily(EHoldingsFamily family, std::string_view stktype);
// The table rows (from 1) of a listed market ("0"-"3", "B") that belong to the family.
[[nodiscard]] std::vector<int> ListedHoldingRows(const CTextTable& table, EHoldingsFamily family);

// The order views' column sets get a leading watch column ("关注", field "stkInterest",
// 50 pixels at 96 dpi, centred) unless they have one. The width stays at 96 dpi like every
// stored column's: the list scales it once.
inline constexpr const char* kWatchField = "stkInterest";
inline constexpr const char* kWatchedMark = "☆";
inline constexpr const char* kUnwatchedMark = "＋";
void AddWatchColumn(std::vector<SListColItem>& columns, std::string_view ownerPath);

[[nodiscard]] bool IsWatched(std::span<const STradeStockInterestItem> watched, std::string_view market,
                             std::string_view code);
// Watched stocks that match no holding of the table (market and code).
[[nodiscard]] std::vector<STradeStockInterestItem> UnheldWatchedStocks(std::span<const STradeStockInterestItem> watched,
                                                                       const CTextTable& table);

// An export's cell: row 0 the column's title; a data row of another family an empty text.
[[nodiscard]] std::string ExportHoldingCellText(IHoldDataHelper& holder, EHoldingsFamily family, int row, int column);
