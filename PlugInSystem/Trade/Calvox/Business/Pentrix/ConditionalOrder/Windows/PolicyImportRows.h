#pragma once

// The cells of the import dialog's two panes as plain functions: the columns of the buy and
// the sell pane and the text, colour and alignment of a data cell for an order the store
// already holds or not. UI-free.
#include "Business/Pentrix/ConditionalOrder/Engine/STradeSignalItem.h"
#include "Common/Controls/ColorRef.h"
#include "Common/Controls/Grid/SGridColItem.h"

#include <string>
#include <vector>

namespace policy_import {

inline constexpr COLORREF kHeldColour = RgbRef(255, 0, 0);

struct SCell {
    std::string text;
    COLORREF colour = 0;
    bool ownColour = false;  // false: the grid's default colour
    int alignment = 0;       // Qt alignment flags
};

// Widths at the dpi given, in the order the columns are added.
[[nodiscard]] std::vector<SGridColItem> BuyColumns(int dpi);
[[nodiscard]] std::vector<SGridColItem> SellColumns(int dpi);

// A data cell of the column id; held: the store holds the order's security already.
[[nodiscard]] SCell BuyCell(const STradeSignalItem& item, int columnId, bool held);
[[nodiscard]] SCell SellCell(const STradeSignalItem& item, int columnId, bool held);

// The "扩展回落卖出-限制条件" text.
[[nodiscard]] std::string ExtendedLimitText(const STradeSignalItem& item, bool held);

}  // namespace policy_import
