/*
 * Lets a test open one of seven query list windows, catch the requests it sends and feed answers
 * back through its window procedure. SetUp installs the scripted manager and the date, Open stores
 * a column layout and creates the window, and the window's requests then collect in the manager.
 * Answer takes the id of the newest request, so a request must have been sent before it is called.
 * The open window is held in one pointer, which TearDown closes; a test that closes the window
 * itself must set that pointer to null.
 */
#pragma once

// A query list window under a test view, with the scripted central plug-in, a fixed date and
// scripted message boxes; answers are made from numbered rows and sent to the window as the
// channel sends them.
#include "Business/Sablet/QueryList/CQueryListView.h"
#include "Business/Sablet/QueryList/CShareHolderQuery.h"
#include "Business/Sablet/QueryList/CViewQueryDeal.h"
#include "Business/Sablet/QueryList/CViewQueryDealHistory.h"
#include "Business/Sablet/QueryList/CViewQueryDelivery.h"
#include "Business/Sablet/QueryList/CViewQueryFundsFlows.h"
#include "Business/Sablet/QueryList/CViewQueryStatement.h"
#include "Business/Sablet/QueryList/CViewQuerySummary.h"
#include "Business/Sablet/SabletTestManager.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Presenter.h"
#include "Platform/WindowMessages.h"
#include "support/FakeClockScope.h"
#include "support/ScriptedPresenter.h"
#include "support/StubHostView.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Answer rows: one row per number, every column the members read.
inline std::string QueryRows(int first, int count, const std::string& lastCursor = {})
{
    // The titles are the first row, so a count of 0 gives an answer with titles and no data.
    std::string text = "stkcode,stkname,stkfullname,market,matchtype,bsflag,matchtime,moneytype,fundeffect,poststr;";
    for (int i = first; i < first + count; ++i) {
        const bool last = i == first + count - 1;
        // QueryRows(1, 2) gives the codes 600001 and 600002 with the cursors p1 and p2; a
        // lastCursor replaces p2 only. The match type 0 keeps the rows listed among today's
        // trades, and the market column keeps them in the summary.
        text += std::to_string(600000 + i) + ",证券" + std::to_string(i) + ",,1,0,0B,93015,0,1.00," +
                (last && !lastCursor.empty() ? lastCursor : "p" + std::to_string(i)) + ";";
    }
    return text;
}

enum class EMember { Deal, DealHistory, Delivery, FundsFlows, Statement, Summary, ShareHolder };

class QueryListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager and the date are set before a window exists, because Create needs the
        // manager and the date pickers start from the clock.
        SetPluginManager(&manager);
        SYSTEMTIME now{};
        now.wYear = 2026;
        now.wMonth = 4;
        now.wDay = 11;
        clock.Clock().SetLocalTime(now);
        (void)parent.CreateWidgetWindow(nullptr);
        parent.MoveWindow(0, 0, 900, 500);
    }
    void TearDown() override
    {
        // Closed before the manager is taken away, so that a request still outstanding can be
        // cancelled with it.
        if (view != nullptr)
            view->Close();
        SetPluginManager(nullptr);
    }

    // Opens a member with a layout of the given answer columns (60 pixels each at 96 dpi).
    template <typename View> View& Open(std::vector<std::string> keys = {"stkcode", "stkname", "bsflag"})
    {
        SListColCfg layout;
        for (const std::string& key : keys)
            layout.items.push_back({"T-" + key, 60, 0, 0, {}, key});
        // Stored under the window's menu path before Create, so that the window finds it when it
        // builds its columns.
        manager.layouts[View::kForm.menuPath] = layout;
        auto* made = new View;
        // Remembered before Create, so that TearDown closes the window even when Create fails.
        view = made;
        EXPECT_EQ(made->Create(&hostView), TRUE);
        made->MoveWindow(0, 0, 880, 480);
        return *made;
    }

    CQueryListView& OpenMember(EMember member, std::vector<std::string> keys = {"stkcode", "stkname", "bsflag"})
    {
        // Turns a value known at run time into the template argument Open needs, which lets the
        // parameterized tests name their window in a table.
        switch (member) {
        case EMember::Deal: return Open<CViewQueryDeal>(keys);
        case EMember::DealHistory: return Open<CViewQueryDealHistory>(keys);
        case EMember::Delivery: return Open<CViewQueryDelivery>(keys);
        case EMember::FundsFlows: return Open<CViewQueryFundsFlows>(keys);
        case EMember::Statement: return Open<CViewQueryStatement>(keys);
        case EMember::Summary: return Open<CViewQuerySummary>(keys);
        case EMember::ShareHolder: return Open<CShareHolderQuery>(keys);
        }
        return Open<CViewQueryDeal>(keys);
    }

    // Needs at least one sent request: back() on an empty list is undefined.
    [[nodiscard]] const reqdata_test::SentRequest& LastRequest() const { return manager.sent.back(); }

    // The answer to the last request.
    void Answer(const std::string& table, const std::string& function = {})
    {
        Deliver(*reqdata_test::TextAnswer(LastRequest().id, view->GetSafeHwnd(),
                                          function.empty() ? view->Form().function : function, table));
    }
    // SendMessage returns only after the window has handled the event, so a temporary event may be
    // passed and the results can be checked on the next line.
    void Deliver(const reqdata_test::Event& event)
    {
        (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_KYVERN_EVENT, event.Param(), 0);
    }

    [[nodiscard]] std::string CountText() const
    {
        return static_cast<QLineEdit*>(view->GetDlgItem(CQueryListView::kCountEditId))->text().toStdString();
    }
    // Counts the placeholder too: an empty answer gives 1 here while the count text says 0.
    [[nodiscard]] int ListRows() const { return view->List()->GetItemCount(); }

    FakeClockScope clock;
    ScriptedPresenter presenter;
    SabletTestManager manager;
    CWidgetWnd parent;
    // Takes the parent by reference, so the parent has to be declared above it.
    StubHostView hostView{parent};
    CQueryListView* view = nullptr;
};
