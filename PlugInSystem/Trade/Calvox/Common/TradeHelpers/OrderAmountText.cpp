/*
 * Validates an order's quantity and price, computes the amount, picks its unit and composes the
 * line. The isStock overload passes through the style overload with the other style defaults, so
 * both share one set of rules.
 */
#include "Common/TradeHelpers/OrderAmountText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

constexpr double kBondFaceValue = 100.0;
constexpr double kTenThousand = 10000.0;

}  // namespace

BOOL FormatOrderAmountText(int quantity, double price, std::string* out, bool isStock)
{
    return FormatOrderAmountText(quantity, price, out, SOrderAmountStyle{isStock});
}

BOOL FormatOrderAmountText(int quantity, double price, std::string* out, const SOrderAmountStyle& style)
{
    // A NaN price passes the test for negative values, as every ordering comparison with NaN is
    // false; hence the separate isnan test.
    if (quantity <= 0 || price < 0.0 || (style.refuseNotANumber && std::isnan(price)))
        return FALSE;
    const bool isStock = style.isStock;
    double amount = quantity * (isStock || style.bondAtPrice ? price : kBondFaceValue);
    const char* unit = "元";
    // The cast drops the fraction: 2000 at 10.50 is 21000, giving 2 and so "2.10万元", while 9999
    // gives 0 and stays in 元.
    if (static_cast<std::int64_t>(amount * 0.0001) != 0) {
        amount /= kTenThousand;
        unit = "万元";
    }
    char number[64];
    std::snprintf(number, sizeof number, "%.2f", amount);
    if (out != nullptr)
        *out = std::to_string(quantity) + (isStock ? "股" : "张") + style.separator + "金额：" + number + unit;
    return TRUE;
}
