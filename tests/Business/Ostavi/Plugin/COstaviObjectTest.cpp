// The bank plug-in's object: what Initialize registers and in which order, its two fonts, and
// the plug-in's text helpers (money types, amounts in capitals, transfer states).
#include "Business/Ostavi/Plugin/COstaviObject.h"
#include "Business/Ostavi/OstaviTestManager.h"
#include "Business/Ostavi/Plugin/OstaviWindowTable.h"
#include "Business/Ostavi/Shared/BankTexts.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Common/Utility/PluginGlobals.h"
#include "support/PluginTestHost.h"

#include <gtest/gtest.h>

namespace {

// The order is part of the test: entry i is compared with row i of the window table and with the
// i-th registration, so these paths and the form numbers below must stay in step.
constexpr const char* kPaths[] = {"\\股票\\银证业务\\银证转账", "\\股票\\银证业务\\银行余额",
                                  "\\股票\\银证业务\\转账查询"};

class OstaviPlugin : public ::testing::Test {
protected:
    // The manager reaches the plug-in only through the host, so a test can take it away by
    // clearing host.manager before Initialize.
    void SetUp() override { host.manager = &manager; }
    void TearDown() override
    {
        // Registered prototypes outlive the test body, so they are closed here while the globals
        // still stand.
        for (const auto& [path, prototype] : manager.registered)
            if (prototype != nullptr)
                prototype->Close();
        // Host and manager are members of this fixture and die with it; the globals must not point
        // at them when the next test starts.
        SetPluginHost(nullptr);
        SetPluginManager(nullptr);
    }

    OstaviTestManager manager;
    PluginTestHost host;
};

TEST_F(OstaviPlugin, InitializeRegistersTheThreeWindowsInOrderAsSeparatePrototypes)
{
    // Form i belongs to path i of kPaths.
    const int forms[] = {6000, 6001, 6002};
    ASSERT_EQ(OstaviWindowTable().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(OstaviWindowTable()[i].menuPath, kPaths[i]);
        EXPECT_EQ(OstaviWindowTable()[i].formId, forms[i]);
    }
    auto* object = new COstaviObject;
    ASSERT_EQ(object->Initialize(&host), TRUE);
    ASSERT_EQ(manager.registered.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(manager.registered[i].first, kPaths[i]);
        ITradeBusiWnd* prototype = manager.registered[i].second;
        EXPECT_EQ(prototype->QueryInterface(5621), prototype);
        // A prototype has no window of its own after Initialize; it serves to make the working
        // ones.
        EXPECT_EQ(prototype->GetHwnd(), kNullHwnd);
        // A working window is a new one of the same kind.
        ITradeBusiWnd* made = prototype->NewInstance();
        // The new instance is not in manager.registered, so TearDown would miss it and it is
        // closed at once.
        EXPECT_NE(made, prototype);
        made->Close();
    }
    // A host event after Initialize must not register the windows a second time: the count stays
    // at three.
    object->OnHostEvent(80000);
    EXPECT_EQ(manager.registered.size(), 3u);
    object->Uninitialize();
}

TEST_F(OstaviPlugin, WithoutTheCentralPluginInitializeAnswersZeroAndRegistersNothing)
{
    host.manager = nullptr;
    auto* object = new COstaviObject;
    EXPECT_EQ(object->Initialize(&host), FALSE);
    // Called directly, after the failed Initialize, registration must also cope with having no
    // manager.
    object->RegisterBusinessWindows();
    EXPECT_TRUE(manager.registered.empty());
    object->Uninitialize();
}

TEST_F(OstaviPlugin, TheLabelFontIsTwelveAndTheTitleFontFourteenPixelsOfWeight500ScaledByDpi)
{
    // 120 dpi is a factor of 1.25, which leaves the title size with a fraction: rounding would
    // give 18, truncation gives 17.
    host.dpi = 120;
    auto* object = new COstaviObject;
    ASSERT_EQ(object->Initialize(&host), TRUE);
    EXPECT_EQ(object->PluginFont().pixelSize(), 15);  // 12 × 120 / 96
    EXPECT_EQ(object->TitleFont().pixelSize(), 17);   // 14 × 120 / 96 = 17.5, truncated
    EXPECT_EQ(object->TitleFont().weight(), 500);
    object->Uninitialize();
}

TEST(BankTexts, AmountsInCapitals)
{
    // The rows cover where 零 goes. In 1005 the empty hundreds and tens share one 零; 12.05 has no
    // tenths, so 零 stands before the 伍分; 20.1 ends after the tenths with none. An amount below one
    // yuan still begins with 零元.
    const std::pair<double, const char*> cases[] = {
        {1234.56, "壹仟贰佰叁拾肆元伍角陆分"},
        {1005, "壹仟零伍元"},
        {100000, "壹拾万元"},
        {10000000, "壹仟万元"},
        {100000001, "壹亿零壹元"},
        {1234567890, "壹拾贰亿叁仟肆佰伍拾陆万柒仟捌佰玖拾元"},
        {0.5, "零元伍角"},
        {12.05, "壹拾贰元零伍分"},
        {20.1, "贰拾元壹角"},
        // Decimals that round to .00 end with the yuan; nothing goes after it.
        {3.004, "叁元"},
        // A ten-thousands group of zeros names no 万; a non-zero one after a zero does.
        {100050000, "壹亿零伍万元"},
        {500.00, "伍佰元"},
    };
    for (const auto& [amount, text] : cases) {
        SCOPED_TRACE(amount);
        const std::optional<std::string> capitals = FormatAmountInCapitals(amount);
        ASSERT_TRUE(capitals.has_value());
        EXPECT_EQ(*capitals, text);
    }
    // A negative amount has no text, even one so small that it would round to 0.00.
    EXPECT_EQ(FormatAmountInCapitals(-0.001), std::nullopt);
    EXPECT_EQ(FormatAmountInCapitals(-500), std::nullopt);
    // A long amount needs no buffer of a fixed size.
    EXPECT_EQ(FormatAmountInCapitals(1e30)->rfind("壹", 0), 0u);
}

TEST(BankTexts, MoneyTypeNamesAndTransferStates)
{
    EXPECT_EQ(GetMoneyTypeName("0"), "人民币");
    EXPECT_EQ(GetMoneyTypeName("1"), "港币");
    EXPECT_EQ(GetMoneyTypeName("2"), "美元");
    // An unknown or empty type gives an empty name and does not fall back to the renminbi.
    EXPECT_EQ(GetMoneyTypeName("3"), "");
    EXPECT_EQ(GetMoneyTypeName(""), "");
    const char* states[] = {"未报", "已报", "成功", "失败", "超时", "待冲正", "已冲正", "调整为成功", "调整为失败"};
    // The codes '0' to '8' index the nine texts without a gap, so inserting a text in the middle
    // shifts each one after it.
    for (char code = '0'; code <= '8'; ++code)
        EXPECT_EQ(TransferStatusText(code), states[code - '0']) << code;
    EXPECT_EQ(TransferStatusText('9'), "");
    EXPECT_EQ(TransferStatusText('a'), "");
}

}  // namespace
