#pragma once

// The small display helpers the bond windows share: the amount line under an order's quantity,
// the names of a list's name column, the repaint of one control, and the market of a code that
// exists in both markets. Plain functions without state. UI thread.
#include "Platform/Win32Types.h"

#include <map>
#include <span>
#include <string>

class CTextTable;
class CWnd;
class ITradeBusiWndManager;

namespace lumeno {

// The unit of shares: any other unit counts 张 of 100 yuan face value.
inline constexpr int kShareUnit = 100;

// "5张\t金额：500.00元": quantity, "股" for unit 100 (amount quantity × price) or "张" (amount
// quantity × 100, or quantity × price when atPrice), a tab, the amount, in 万元 from 10,000.
// FALSE (out untouched) when quantity <= 0 or the price is below 0 or not a number.
BOOL FormatOrderAmountText(int quantity, double price, std::string* out, int unit, bool atPrice = false);

// For every list row (its answer row in itemRows), the row's "stkfullname" (or "stkname") and,
// when the manager is known, its name suffix, into names[row]. Rows outside the table keep the
// column's own text.
void FillSecurityNameColumn(const CTextTable& table, std::span<const int> itemRows, std::map<int, std::string>& names,
                            ITradeBusiWndManager* manager);

// The name of a repo's or standard bond's security type ("G" "国债质押回购", ...); an unknown type
// as it stands.
[[nodiscard]] std::string RepoTypeName(const std::string& stktype);

// Repaints the parent where the control is (with its background), after a transparent label's
// text changed. Nothing without the control.
void InvalidateDlgItem(CWnd* parent, int controlId);

// The market chosen in the market-choice dialog's result: '0' (Shenzhen) for OK, '1' otherwise.
[[nodiscard]] char MarketOfChoice(int modalResult);
// Shows the market-choice dialog (form 1013) modally and answers its market.
[[nodiscard]] char ChooseMarket(CWnd* parent);

}  // namespace lumeno
