#pragma once

// The amount line shown under an order's quantity: "100股  金额：1050.00元",
// "2000股  金额：2.10万元", "10张  金额：1000.00元".
#include "Platform/Win32Types.h"

#include <string>

// FALSE (out untouched) when quantity <= 0 or price < 0. A stock's amount is quantity × price;
// a bond's is quantity × 100, its face value per 张. Amounts of 10,000 and more are shown in
// 万元.
BOOL FormatOrderAmountText(int quantity, double price, std::string* out, bool isStock);

// How the line is written: the stock views put two spaces before "金额：" and show whatever a
// price that is not a number gives; the bond views put a tab there and refuse such a price.
struct SOrderAmountStyle {
    bool isStock = true;
    const char* separator = "  ";
    bool refuseNotANumber = false;
    // A 张 amount at the price (what an exchange-traded bond order costs) rather than at face value.
    bool bondAtPrice = false;
};
BOOL FormatOrderAmountText(int quantity, double price, std::string* out, const SOrderAmountStyle& style);
