/*
 * Builds the surroundings a web view needs, opens the view in them and plays the server's answers
 * to it. SetUp fills process-wide hooks (program folder, plug-in manager, browser factory) and
 * TearDown empties them again, so tests using it must not overlap in one process. A test calls
 * Open first, lets the view send requests into the manager's list, then uses Field to inspect a
 * request and Answer to reply to it.
 */
#pragma once

// A web view of the query plug-in under a test view: a fake browser plays the page, the
// scripted central plug-in answers, message boxes are scripted and the program folder is a
// fresh one.
#include "Business/Sablet/FakePageBrowser.h"
#include "Business/Sablet/SabletTestManager.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Folders.h"
#include "Platform/WindowMessages.h"
#include "support/FakeClockScope.h"
#include "support/ScriptedPresenter.h"
#include "support/StubHostView.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

template <typename View> class WebViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::SetProgramFolder(folder.Path());
        SetPluginManager(&manager);
        // The factory captures this fixture, so it must not outlive it; TearDown replaces it with
        // an empty one.
        plat::SetWebBrowserFactory([this](QWidget* parent) {
            auto made = std::make_unique<FakePageBrowser>(parent);
            browser = made.get();
            return made;
        });
        (void)parent.CreateWidgetWindow(nullptr);
    }
    void TearDown() override
    {
        // The view closes while the manager and folder are still in place.
        if (view != nullptr)
            view->Close();
        plat::SetWebBrowserFactory({});
        SetPluginManager(nullptr);
        plat::SetProgramFolder("");
    }

    void Open()
    {
        view = new View;
        ASSERT_EQ(view->Create(&hostView), TRUE);
    }
    void Deliver(const reqdata_test::Event& event)
    {
        (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_KYVERN_EVENT, event.Param(), 0);
    }
    void Answer(unsigned id, const std::string& function, const std::string& table)
    {
        // The event is a temporary that lives to the end of this statement, which suffices because
        // SendMessage returns only after handling.
        Deliver(*reqdata_test::TextAnswer(id, view->GetSafeHwnd(), function, table));
    }
    void Answer(const std::string& function, const std::string& table)
    {
        // Needs at least one sent request, as back() on an empty list is undefined.
        Answer(manager.sent.back().id, function, table);
    }
    [[nodiscard]] std::string Field(const char* name, int request = -1) const
    {
        return SentFieldOf(request < 0 ? manager.sent.back() : manager.sent.at(request), name);
    }

    FakeClockScope clock;
    TempFolder folder;
    ScriptedPresenter presenter;
    SabletTestManager manager;
    CWidgetWnd parent;
    StubHostView hostView{parent};
    View* view = nullptr;
    // Not owned: the factory's caller holds the browser, and this points to the latest one made.
    FakePageBrowser* browser = nullptr;
};
