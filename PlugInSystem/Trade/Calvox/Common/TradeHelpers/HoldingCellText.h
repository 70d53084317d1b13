#pragma once

// The text of one cell of a holdings list: the answer's value of the column's field, or for a
// few fields a value computed for display (cost per share, profit percentage, share of total
// assets, the shareholder code, the market name). Row 0 asks for the column's title.
//
// UI thread: the text lives in one buffer shared by all calls and stays valid until the next.
class IHoldDataHelper;

// Where the holdings lists of the plug-ins differ: the stock lists compute the profit share from
// "costprice" unrounded and show "-- --" without a cost, and read the customer number as 32
// bits; the bond lists compute it from "profitprice" rounded half up at two decimals, keep the
// answer's value without one, and read the customer number whole.
struct SHoldingCellStyle {
    const char* profitBaseField = "costprice";
    double percentRounding = 0.0;            // added to the percentage in hundredths
    const char* noProfitBaseText = "-- --";  // null: the answer's own value
    bool wideCustomerId = false;
};

[[nodiscard]] const char* GetHoldingCellText(IHoldDataHelper* holder, int row, int column);
[[nodiscard]] const char* GetHoldingCellText(IHoldDataHelper* holder, int row, int column,
                                             const SHoldingCellStyle& style);
