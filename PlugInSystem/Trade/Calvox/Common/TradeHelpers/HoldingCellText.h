#pragma once

// The text of one cell of a holdings list: the answer's value of the column's field, or for a
// few fields a value computed for display (cost per share, profit percentage, share of total
// assets, the shareholder code, the market name). Row 0 asks for the column's title.
//
// UI thread: the text lives in one buffer shared by all calls and stays valid until the next.
class IHoldDataHelper;

[[nodiscard]] const char* GetHoldingCellText(IHoldDataHelper* holder, int row, int column);
