#include "Business/Pentrix/ConditionalOrder/Engine/PolicyNames.h"

#include <gtest/gtest.h>

namespace {

TEST(PolicyNames, PeriodNamesCountTheLow16BitsOnly)
{
    const struct {
        DWORD period;
        const char* name;
    } cases[] = {{0, "日线"}, {1, "两小时"},       {2, "小时线"}, {3, "30分钟线"},
                 {4, ""},     {0x10001, "两小时"}, {0xFFFF, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(GetSignalPeriodName(c.period), c.name) << c.period;
}

// An unset position is a first position, in its name as in every test of the position.
TEST(PolicyNames, AnUnsetPositionIsNamedAsTheFirst)
{
    const struct {
        int type;
        const char* name;
    } cases[] = {{0, "首仓"}, {1, "首仓"}, {2, "2仓"}, {3, "3仓"}, {200, "上涨加仓"}, {4, "---"}, {-1, "---"}};
    for (const auto& c : cases)
        EXPECT_EQ(GetBuyPositionTypeName(c.type), c.name) << c.type;
}

}  // namespace
