/*
 * Tests the view's test menu by opening it through its command and picking entries by text. Each
 * choice runs through a real pop-up, whose entries are gathered in the fixture, while the outcome
 * is read from the recording channel or from the plug-in's own record. One test follows the id of
 * the pending request across several choices, the other an entry that a plug-in added.
 */
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/TradeViewMessages.h"
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"
#include "Common/Interfaces/ICommandItem.h"
#include "Common/Interfaces/ICommandItemProvider.h"
#include "Common/Records/SBizRequestHead.h"
#include "Platform/WindowMessages.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tradeview_test {
namespace {

// A plug-in that added entries to the test menu: keeps what it was asked and told.
struct SEntryOwner final : ICommandItemProvider {
    void* QueryInterface(int) override { return nullptr; }
    void Callback1(void*) override {}
    void Callback2(ICommandItem* item) override
    {
        // Counts the view's calls for the entry's state; the test expects one for one opening of
        // the menu.
        ++updates;
        item->SetEnabled(enable ? TRUE : FALSE);
    }
    void ExecuteCommandItem(ICommandItem* item) override { executed.push_back(item); }
    bool enable = true;
    int updates = 0;
    std::vector<ICommandItem*> executed;
};

class TradeViewTestMenu : public TradeViewFixture {
protected:
    void SetUp() override
    {
        TradeViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        LogInAccount(100200300);
    }
    // Opens the menu from the title bar's button and takes the entry with this text.
    void Choose(const std::string& text)
    {
        SPopupEntries seen;
        ChooseInNextPopup(text, seen);
        // Returns only once the menu has closed, so the choice has to be planned before it and
        // seen is complete after it.
        tradeView->OnCommand(TradeViewCommandTestMenu, QRect(100, 10, 40, 20));
        // Entries pile up over several calls, so a test that looks at a later menu alone clears
        // both lists first.
        entries.insert(entries.end(), seen.texts.begin(), seen.texts.end());
        enabled.insert(enabled.end(), seen.enabled.begin(), seen.enabled.end());
    }
    [[nodiscard]] std::string SentText(std::size_t i) const
    {
        return std::string(RequestTextOf(channel.sent.at(i).body));
    }
    std::vector<std::string> entries;
    std::vector<bool> enabled;
};

TEST_F(TradeViewTestMenu, SendsTheChosenRequestAndCancelsThePendingOneFirst)
{
    Choose("资金账号权限查询");
    EXPECT_EQ(entries,
              (std::vector<std::string>{"条件单交易权限查询", "资金账号权限查询", "资金账号权限添加", "场外基金>",
                                        "场外基金>基金申购", "场外基金>基金公司查询", "场外基金>基金行情"}));
    ASSERT_EQ(channel.sent.size(), 1u);
    EXPECT_EQ(channel.sent[0].functionCode, 2015);
    EXPECT_EQ(SentText(0), "FUN=410330&TBL_IN=fundid;100200300;");
    // Kept to show below that this very request is the one cancelled.
    const unsigned first = tradeView->Requests().test;
    EXPECT_NE(first, 0u);

    // The pending request must survive such a choice: nothing is sent and its id stays.
    Choose("场外基金>基金申购");  // no request behind it
    EXPECT_EQ(channel.sent.size(), 1u);
    EXPECT_EQ(tradeView->Requests().test, first);

    Choose("场外基金>基金公司查询");
    ASSERT_EQ(channel.sent.size(), 2u);
    EXPECT_EQ(SentText(1), "FUN=417416&TBL_IN=tacode,count;,100;");
    // Only the third choice sends again, so exactly one cancellation is expected, that of the
    // first request.
    EXPECT_EQ(channel.cancelled, std::vector<unsigned>{first});
}

TEST_F(TradeViewTestMenu, APluginsEntryFollowsTheFixedOnesAndRunsInThePlugin)
{
    SEntryOwner owner;
    ICommandItem* item = tradeView->GetMenuCommandItem(0)->AddSubItem(SCommandItemInfo{}, &owner);
    ASSERT_NE(item, nullptr);
    (void)item->SetText("闪电下单测试");
    Choose("闪电下单测试");
    EXPECT_EQ(entries.back(), "闪电下单测试");
    EXPECT_EQ(owner.updates, 1);
    // The plug-in must get back the same item pointer that AddSubItem returned, and nothing may go
    // out on the channel.
    EXPECT_EQ(owner.executed, std::vector<ICommandItem*>{item});
    EXPECT_TRUE(channel.sent.empty());

    // An entry its plug-in disables is shown greyed and cannot be chosen.
    owner.enable = false;
    entries.clear();
    enabled.clear();
    // The empty text closes the menu with Escape, so the states are noted without running anything
    // and the executed count stays at 1.
    Choose("");
    EXPECT_FALSE(enabled.back());
    EXPECT_EQ(owner.executed.size(), 1u);
}

}  // namespace
}  // namespace tradeview_test
