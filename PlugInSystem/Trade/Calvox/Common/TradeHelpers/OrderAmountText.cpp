#include "Common/TradeHelpers/OrderAmountText.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr double kBondFaceValue = 100.0;
constexpr double kTenThousand = 10000.0;

}  // namespace

BOOL FormatOrderAmountText(int quantity, double price, std::string* out, bool isStock)
{
    if (quantity <= 0 || price < 0.0)
        return FALSE;
    double amount = quantity * (isStock ? price : kBondFaceValue);
    const char* unit = "元";
    if (static_cast<std::int64_t>(amount * 0.0001) != 0) {
        amount /= kTenThousand;
        unit = "万元";
    }
    char number[64];
    std::snprintf(number, sizeof number, "%.2f", amount);
    if (out != nullptr)
        *out = std::to_string(quantity) + (isStock ? "股  金额：" : "张  金额：") + number + unit;
    return TRUE;
}
