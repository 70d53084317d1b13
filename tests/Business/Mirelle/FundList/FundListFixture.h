/*
 * Runs a list window against recorded requests: what the window sends gathers in manager.sent, and
 * Answer and TimeOut find the newest request of a function there, build an event with its id and
 * the window's handle, and pass it to Deliver. Open keeps the window in view, which the answering
 * and reading helpers use without a null check, so it has to come first. SetUp installs the
 * plug-in manager before a test can open a window, and TearDown takes it away again.
 */
#pragma once

// A fund list window under a test view, with the scripted central plug-in, a fixed day
// (2024-03-15, the system date too) and scripted message boxes; answers go to the window as
// the channel sends them, each to the last request of its function.
#include "Business/Mirelle/FundList/CFundListFrame.h"
#include "Business/Mirelle/FundList/FundDealFlags.h"
#include "Business/Mirelle/FundList/MirelleListTestManager.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/ReqData/SentRequestText.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/WindowMessages.h"
#include "support/FakeClockScope.h"
#include "support/ScriptedPresenter.h"
#include "support/StubHostView.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <string>
#include <vector>

template <typename View> class FundListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPluginManager(&manager);
        // The flags live outside the fixture, so those of an earlier test would otherwise still be
        // there.
        ListViewDealFlags().clear();
        SYSTEMTIME now{};
        now.wYear = 2024;
        now.wMonth = 3;
        now.wDay = 15;
        clock.Clock().SetLocalTime(now);
        (void)parent.CreateWidgetWindow(nullptr);
        parent.MoveWindow(0, 0, 900, 500);
    }
    void TearDown() override
    {
        // The window closes while the plug-in manager is still set. A test that closes the window
        // itself must set view to null, or it would be closed again here.
        if (view != nullptr)
            view->Close();
        SetPluginManager(nullptr);
    }

    // A layout of columns keyed as given under path (60 pixels each at 96 dpi).
    void GiveLayout(const std::string& path, std::initializer_list<const char*> keys)
    {
        SListColCfg layout;
        layout.items = FundColumns(keys);
        manager.layouts[path] = layout;
    }
    View& Open(View* made)
    {
        view = made;
        EXPECT_EQ(made->Create(&hostView), TRUE);
        made->MoveWindow(0, 0, 880, 480);
        return *made;
    }

    [[nodiscard]] std::vector<std::string> SentFunctions() const
    {
        std::vector<std::string> functions;
        for (const reqdata_test::SentRequest& request : manager.sent)
            functions.push_back(reqdata_test::SentFunctionOf(request));
        return functions;
    }
    // The last request of a function (fails the test when there is none).
    [[nodiscard]] const reqdata_test::SentRequest* Request(const std::string& function) const
    {
        // Searches from the back, so after a refresh the new request is found and not the one
        // before it. The pointer leads into manager.sent, so don't keep it across another send.
        for (auto it = manager.sent.rbegin(); it != manager.sent.rend(); ++it)
            if (reqdata_test::SentFunctionOf(*it) == function)
                return &*it;
        ADD_FAILURE() << "no " << function << " was sent";
        return nullptr;
    }
    void Answer(const std::string& function, const std::string& table)
    {
        if (const reqdata_test::SentRequest* request = Request(function))
            Deliver(*reqdata_test::TextAnswer(request->id, view->GetSafeHwnd(), function, table));
    }
    void TimeOut(const std::string& function)
    {
        if (const reqdata_test::SentRequest* request = Request(function))
            Deliver(*reqdata_test::Timeout(request->id, view->GetSafeHwnd()));
    }
    // SendMessage returns after the window has handled the event, so a test can check the result
    // on the next line.
    void Deliver(const reqdata_test::Event& event)
    {
        (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_KYVERN_EVENT, event.Param(), 0);
    }

    [[nodiscard]] int ListRows() const { return view->List()->GetItemCount(); }
    [[nodiscard]] std::string Shown(int row, int col) const { return view->List()->ShownText(row, col).toStdString(); }
    [[nodiscard]] COLORREF TextColour(int row) const
    {
        const auto colour = view->List()->GetItemColor(row);
        // Stands for a row without a colour of its own, so a colour check fails instead of reading
        // an empty value.
        return colour ? colour->text : 0x123456;
    }
    [[nodiscard]] std::string CountText(int id) const
    {
        return static_cast<QLabel*>(view->GetDlgItem(id))->text().toStdString();
    }

    FakeClockScope clock;
    ScriptedPresenter presenter;
    MirelleListTestManager manager;
    CWidgetWnd parent;
    StubHostView hostView{parent};
    View* view = nullptr;
};
