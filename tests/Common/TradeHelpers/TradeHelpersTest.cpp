// The small helpers: the dpi step, the request sender on the plug-in's manager, the page.
#include "Common/Records/SBizRequestHead.h"
#include "Common/Request/CRequestTable.h"
#include "Common/TradeHelpers/DeflateRectByDpi.h"
#include "Common/TradeHelpers/HtmlResource.h"
#include "Common/TradeHelpers/PolicyGroupWarning.h"
#include "Common/TradeHelpers/SendRequestTable.h"
#include "Common/Utility/PluginGlobals.h"
#include "support/DpiHostScope.h"
#include "support/StubTradeBusiWndManager.h"

#include <gtest/gtest.h>

namespace {

// The step is one pixel scaled by the dpi: 1 at 96 and 2 at 192. Right and bottom move out by it,
// 50 to 52, while left and top do so only if they do not go below zero: 5 becomes 3, but 1 stays.
TEST(DeflateRectByDpi, GrowsByOneScaledPixelWhereThereIsRoom)
{
    {
        DpiHostScope host(96);
        RECT atOrigin{0, 0, 50, 20};
        DeflateRectByDpi(&atOrigin);
        EXPECT_EQ(atOrigin, (RECT{0, 0, 51, 21}));
        host.SetDpi(192);
        RECT inside{1, 5, 50, 20};
        DeflateRectByDpi(&inside);
        EXPECT_EQ(inside, (RECT{1, 3, 52, 22}));  // left 1 < step 2 stays
    }
    // The host scope has ended with the block above, so the dpi is back at 96 after having been
    // 192.
    EXPECT_EQ(PluginDpi(), 96);
}

class SendingManager final : public StubTradeBusiWndManager {
public:
    std::vector<BYTE> buffer;
    BOOL result = TRUE;
    BOOL SendRequestDefault(unsigned* id, int code, const void* data, unsigned length, HWND) override
    {
        EXPECT_EQ(code, 2015);
        // Copies the request, as the comparison is made after the sender has returned.
        buffer.assign(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + length);
        *id = 9;
        return result;
    }
};

TEST(SendRequestTable, SendsTheTextBehindAZeroHeadThroughThePluginsManager)
{
    SendingManager manager;
    CRequestTable table("410214");
    table.BeginRow();
    table.AddField("stkcode", "508000");
    table.EndRow();
    unsigned id = 0;
    const int account = 1;
    const HWND window = HwndFromValue(5);
    // Has to come before SetPluginManager: account and window are valid here, so the absent
    // manager alone causes the refusal.
    EXPECT_FALSE(SendRequestTable(&table, &id, &account, window));  // no manager yet
    SetPluginManager(&manager);
    EXPECT_FALSE(SendRequestTable(&table, &id, nullptr, window));
    EXPECT_FALSE(SendRequestTable(&table, &id, &account, kNullHwnd));
    EXPECT_TRUE(SendRequestTable(&table, &id, &account, window));
    EXPECT_EQ(id, 9u);
    const std::string text = "FUN=410214&TBL_IN=stkcode;508000;";
    // The 727-byte head and a closing zero surround the text: 33 + 728 = 761 bytes. Byte 707 holds
    // the length with that zero, 34, and the rest of the head stays zero.
    std::vector<BYTE> expected(text.size() + 728, 0);
    expected[707] = static_cast<BYTE>(text.size() + 1);
    std::copy(text.begin(), text.end(), expected.begin() + 727);
    EXPECT_EQ(manager.buffer, expected);
    // The manager still gets the request; its own refusal is what the sender returns.
    manager.result = FALSE;
    EXPECT_FALSE(SendRequestTable(&table, &id, &account, window));
    // The manager is local to this test, so the global pointer has to be cleared before it goes
    // out of scope.
    SetPluginManager(nullptr);
}

TEST(LoadHtmlResource, GivesThePageWithItsPlaceholders)
{
    std::string page;
    ASSERT_TRUE(LoadHtmlResource(&page));
    // Searching backwards from position 0 can match only at the start of the page.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("INVESTNAME"), std::string::npos);
    EXPECT_NE(page.find("ACCOUNT"), std::string::npos);
    EXPECT_FALSE(LoadHtmlResource(nullptr));
}

// Offers the methods the group templates need, so they can be tested without a real policy group.
struct Group {
    unsigned hold = 0;
    BYTE mark = 0;
    unsigned HoldValue() const { return hold; }
    BYTE WarningMark() const { return mark; }
    void SetWarningMark(BYTE value) { mark = value; }
};

// While hold is 3 the mark is neither reported nor cleared and stays 1; once hold is 0 both calls
// act on it.
TEST(PolicyGroupWarning, OnlyAGroupWithoutHoldShowsAndClearsItsMark)
{
    Group held{3, 1};
    Group* group = &held;
    EXPECT_FALSE(PolicyGroupHasWarning(&group));
    ClearPolicyGroupWarning(&group);
    EXPECT_EQ(held.mark, 1);
    held.hold = 0;
    EXPECT_TRUE(PolicyGroupHasWarning(&group));
    ClearPolicyGroupWarning(&group);
    EXPECT_FALSE(PolicyGroupHasWarning(&group));
    Group* none = nullptr;
    EXPECT_FALSE(PolicyGroupHasWarning(&none));
    // The type is spelled out because nullptr gives the template nothing to deduce it from. This
    // is a null address, whereas the line above passes the address of a null pointer.
    EXPECT_FALSE(PolicyGroupHasWarning<Group>(nullptr));
}

}  // namespace
