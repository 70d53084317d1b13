#include "Business/Corvana/Session/CBusinessWndRegistry.h"

#include "Business/Corvana/CentralTestDoubles.h"

#include <gtest/gtest.h>

using namespace central_test;

namespace {

const char* const kBuy = "\\股票\\买入";

TEST(BusinessWndRegistry, RegisteringAPathAgainReplacesItsPrototype)
{
    CBusinessWndRegistry registry;
    CCountingBusinessWnd first;
    CCountingBusinessWnd second;
    registry.Register(kBuy, &first);
    registry.Register(kBuy, &second);
    EXPECT_EQ(registry.PathCount(), 1u);
    EXPECT_EQ(registry.Find(kBuy), &second);
}

TEST(BusinessWndRegistry, PathsMatchByteForByte)
{
    CBusinessWndRegistry registry;
    CCountingBusinessWnd wnd;
    registry.Register(kBuy, &wnd);
    registry.Register("\\Query\\Funds", &wnd);
    // A closing separator, a shortened path or another letter case makes a different path. Null is
    // no path: it finds nothing, and registering it leaves the count at two.
    EXPECT_EQ(registry.Find("\\股票\\买入\\"), nullptr);
    EXPECT_EQ(registry.Find("\\股票\\"), nullptr);
    EXPECT_EQ(registry.Find("\\query\\funds"), nullptr);
    EXPECT_EQ(registry.Find("\\Query\\Funds"), &wnd);
    EXPECT_EQ(registry.Find(nullptr), nullptr);
    registry.Register(nullptr, &wnd);
    EXPECT_EQ(registry.PathCount(), 2u);
}

TEST(BusinessWndRegistry, ClosingAllClearsThePrototypesButKeepsThePaths)
{
    CBusinessWndRegistry registry;
    CCountingBusinessWnd buy;
    CCountingBusinessWnd shared;
    registry.Register(kBuy, &buy);
    registry.Register("\\股票\\卖出", &shared);
    registry.Register("\\股票\\撤单", &shared);
    registry.Register("\\empty", nullptr);

    registry.CloseAll();
    EXPECT_EQ(buy.closes, 1);
    // Close may free a prototype, so one registered twice is closed once.
    EXPECT_EQ(shared.closes, 1);
    EXPECT_EQ(registry.Find(kBuy), nullptr);
    EXPECT_TRUE(registry.Contains(kBuy));
    EXPECT_EQ(registry.PathCount(), 4u);

    // The first call cleared the prototypes, so the second has none to close and buy stays at one.
    // The kept path then takes a new prototype as before.
    registry.CloseAll();
    EXPECT_EQ(buy.closes, 1);
    registry.Register(kBuy, &buy);
    EXPECT_EQ(registry.Find(kBuy), &buy);
}

}  // namespace
