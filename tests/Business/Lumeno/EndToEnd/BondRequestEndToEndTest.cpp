// The bond request part and holdings list against the trading-server peer through the central
// plug-in as the program runs it: the standard bonds and unexpired repos in pages of 100, a
// bond code listed in both markets, a bond's quote, and a holding added to the watched list.
#include "Business/Lumeno/EndToEnd/LumenoPeerFixture.h"
#include "Business/Lumeno/LumenoTestKit.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "peers/TradingServer/TradingPeerServices.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace central_test;
using namespace lumeno_test;

namespace {

class BondRequestsAgainstThePeer : public LumenoPeerFixture {
protected:
    void SetUp() override
    {
        LumenoPeerFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; without this check
        // the session would be used half built.
        if (HasFatalFailure())
            return;
        owner = std::make_unique<BondOwner>(object->Manager());
    }
    // The base TearDown calls this before it clears the plug-in manager and ends the session, so
    // the owner goes while its manager is still there.
    void CloseWindows() override { owner.reset(); }

    // Matches the start of a recorded call, so "quote:" finds "quote:141" without knowing the
    // number.
    [[nodiscard]] bool Called(const std::string& prefix) const
    {
        const auto& calls = owner->data->calls;
        return std::any_of(calls.begin(), calls.end(),
                           [&prefix](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    }
    // Counts what reached the peer, not what the client believes it sent. A paged query counts
    // once per page.
    [[nodiscard]] std::size_t Requests(const std::string& function) const
    {
        std::size_t count = 0;
        for (const peers::trading::SPeerReceived& r : peer->Received())
            if (r.header.code == 2015 && peers::trading::FunctionOf(std::string(RequestTextOf(r.body))) == function)
                ++count;
        return count;
    }

    std::unique_ptr<BondOwner> owner;
};

TEST_F(BondRequestsAgainstThePeer, StandardBondsAndUnexpiredReposArriveInPagesOfAHundred)
{
    owner->data->RequestStandardBonds(nullptr);
    // Both queries are sent before any wait, so their pages may arrive mixed and must not end up
    // in each other's table.
    owner->data->RequestUnexpiredRepos(nullptr);
    ASSERT_TRUE(Await([&] { return Called("standardBonds") && Called("unexpiredRepos"); }));
    // 250 rows in pages of 100 take three requests (100, 100 and 50), and 130 rows take two.
    EXPECT_EQ(Requests("410574"), 3u);
    EXPECT_EQ(Requests("410545"), 2u);
    std::vector<std::string> calls = owner->data->calls;
    // Either query may finish first, so the calls are sorted before they are compared.
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"standardBonds:250", "unexpiredRepos:130"}));
    const CTextTable& bonds = *owner->data->StandardBondTable();
    // Row 0 holds the column names. The number in each name equals its row, which shows a page
    // lost, repeated or out of order.
    for (int row = 1; row < bonds.GetRowCount(); ++row)
        ASSERT_EQ(std::string(bonds.GetValue(row, "stkname")), "演示债券" + std::to_string(row)) << row;
    EXPECT_STREQ(owner->data->UnexpiredRepoTable()->GetValue(130, "poststr"), "r130");
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(BondRequestsAgainstThePeer, ABondCodeOfBothMarketsComesInTwoRowsAndABondIsQuoted)
{
    owner->data->RequestSecurityInfo("100303");
    ASSERT_TRUE(Await([&] { return Called("security"); }));
    const CTextTable& security = owner->data->SecurityTable();
    // The heading and one row for each of the two markets.
    ASSERT_EQ(security.GetRowCount(), 3);
    EXPECT_STREQ(security.GetValue(1, "market"), "0");
    EXPECT_STREQ(security.GetValue(2, "market"), "1");
    EXPECT_STREQ(security.GetValue(2, "bondintr"), "2.0110");

    owner->data->RequestQuote("019547", "1");
    ASSERT_TRUE(Await([&] { return Called("quote:"); }));
    EXPECT_EQ(owner->data->calls.back(), "quote:141");
}

TEST_F(BondRequestsAgainstThePeer, AHoldingAddedToTheWatchedListShowsItsStar)
{
    owner.reset();  // the list's view has its own request part
    CWidgetWnd holder;
    (void)holder.CreateWidgetWindow(nullptr);
    holder.MoveWindow(0, 0, 600, 300);
    holder.GetWidget()->show();
    HoldingsOwner requests;
    requests.SetOwner(&holder);
    requests.SetManager(object->Manager());
    // The answers come as window messages to the holder, with the record's address in the first
    // parameter; this handler passes them on to the request part.
    holder.OnMessage(::WM_KYVERN_EVENT, [&requests](WPARAM w, LPARAM) {
        return requests.OnTradeEvent(reinterpret_cast<const TradeEventRecord*>(w));
    });
    CBondHoldingsList list(requests, EBondListMode::Trade);
    // The list is constructed on the request part, so the pointer back can be set only now. It
    // must be there before the requests below are answered.
    requests.list = &list;
    ASSERT_TRUE(list.Create(&holder, "\\债券\\债券卖出"));
    list.MoveWindow(0, 0, 600, 300);
    list.ShowWindow(SW_SHOW);

    requests.RequestPositionDetail(nullptr);
    // The table is handed over right after the request is sent; its rows are awaited further down.
    list.SetHoldingsTable(requests.PositionDetailTable());
    requests.RequestStockInterestList();
    // Waits for the four holdings and also for the watched-list query to reach the peer.
    ASSERT_TRUE(Await([&] { return list.List()->GetItemCount() == 4 && Requests("410503") == 1; }));
    // Lets events still queued after the wait run before the star is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(list.ShownText(0, list.WatchColumn()), "＋");

    CMgListCtrlBase* control = list.List();
    // The click goes to the viewport, which is the widget of a Qt scroll area that receives the
    // mouse and whose coordinates the cell rectangle uses.
    QTest::mouseClick(control->viewport(), Qt::LeftButton, Qt::NoModifier,
                      control->GetCellRect(0, list.WatchColumn()).center());
    ASSERT_TRUE(Await([&] { return list.WatchedList().size() == 1; }));
    EXPECT_EQ(list.ShownText(0, list.WatchColumn()), "☆");
    // The star alone would show just the client's state; this checks that the server stored the
    // entry for the account.
    EXPECT_EQ(peer->WatchedStocks("100200300").size(), 1u);
    EXPECT_TRUE(presenter.Boxes().empty());
}

}  // namespace
