#include "Business/Corvana/Session/CBusinessWndRegistry.h"

#include "Common/Interfaces/ITradeBusiWnd.h"

#include <gtest/gtest.h>

namespace {

// A prototype that counts how often it was closed.
class CountingWnd final : public ITradeBusiWnd {
public:
    void* QueryInterface(int) override { return nullptr; }
    BOOL Create(IView*) override { return FALSE; }
    void Close() override { ++closes; }
    HWND GetHwnd() override { return kNullHwnd; }
    void Refresh() override {}
    ITradeBusiWnd* NewInstance() override { return nullptr; }
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }
    void Reserved7(void*, void*) override {}
    int closes = 0;
};

const char* const kBuy = "\\股票\\买入";

TEST(BusinessWndRegistry, RegisteringAPathAgainReplacesItsPrototype)
{
    CBusinessWndRegistry registry;
    CountingWnd first;
    CountingWnd second;
    registry.Register(kBuy, &first);
    registry.Register(kBuy, &second);
    EXPECT_EQ(registry.PathCount(), 1u);
    EXPECT_EQ(registry.Find(kBuy), &second);
}

TEST(BusinessWndRegistry, PathsMatchByteForByte)
{
    CBusinessWndRegistry registry;
    CountingWnd wnd;
    registry.Register(kBuy, &wnd);
    registry.Register("\\Query\\Funds", &wnd);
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
    CountingWnd buy;
    CountingWnd shared;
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

    registry.CloseAll();
    EXPECT_EQ(buy.closes, 1);
    registry.Register(kBuy, &buy);
    EXPECT_EQ(registry.Find(kBuy), &buy);
}

}  // namespace
