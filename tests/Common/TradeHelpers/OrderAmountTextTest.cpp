/*
 * Checks the quantity and amount line that FormatOrderAmountText builds for stocks and bonds. The
 * output string is preset, so a refused order can be seen to leave it unchanged.
 */
#include "Common/TradeHelpers/OrderAmountText.h"

#include <gtest/gtest.h>

namespace {

struct AmountCase {
    const char* name;
    int quantity;
    double price;
    bool isStock;
    const char* text;  // null: FALSE and the text untouched
};

// A stock's amount is quantity times price, a bond's is 100 for each piece whatever the price.
// From 10000 on it is shown in units of ten thousand: 2000 * 10.5 = 21000 gives 2.10, while 999 *
// 10.01 = 9999.99 stays in yuan. A zero price is accepted, a zero quantity is not.
const AmountCase kAmounts[] = {
    {"stockInYuan", 100, 10.5, true, "100股  金额：1050.00元"},
    {"stockInTenThousands", 2000, 10.5, true, "2000股  金额：2.10万元"},
    {"exactlyTenThousand", 1000, 10.0, true, "1000股  金额：1.00万元"},
    {"justBelowTenThousand", 999, 10.01, true, "999股  金额：9999.99元"},
    {"bondIgnoresThePrice", 10, 123.45, false, "10张  金额：1000.00元"},
    {"bondInTenThousands", 100, 0.0, false, "100张  金额：1.00万元"},
    {"freeStock", 100, 0.0, true, "100股  金额：0.00元"},
    {"noQuantity", 0, 10.0, true, nullptr},
    {"negativeQuantity", -5, 10.0, true, nullptr},
    {"negativePrice", 100, -0.01, true, nullptr},
};

class OrderAmount : public ::testing::TestWithParam<AmountCase> {};

TEST_P(OrderAmount, FollowsTheTable)
{
    std::string text = "untouched";
    const BOOL ok = FormatOrderAmountText(GetParam().quantity, GetParam().price, &text, GetParam().isStock);
    EXPECT_EQ(ok != FALSE, GetParam().text != nullptr);
    EXPECT_EQ(text, GetParam().text != nullptr ? GetParam().text : "untouched");
}

INSTANTIATE_TEST_SUITE_P(TradeHelpers, OrderAmount, ::testing::ValuesIn(kAmounts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
