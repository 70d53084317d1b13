#pragma once

// The rules of the order views' holdings list that do not need its window: which holdings a
// view lists, which views get the watch-mark column and the cell texts of an export (the
// watched-stock rules every holdings list shares are in WatchedStocks.h).
#include "Common/TradeHelpers/WatchedStocks.h"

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
void AddWatchColumn(std::vector<SListColItem>& columns, std::string_view ownerPath);

// An export's cell: row 0 the column's title; a data row of another family an empty text.
[[nodiscard]] std::string ExportHoldingCellText(IHoldDataHelper& holder, EHoldingsFamily family, int row, int column);
