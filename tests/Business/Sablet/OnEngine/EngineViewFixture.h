#pragma once

// A web view of the query plug-in on the engine: the scripted central plug-in, scripted boxes,
// a fresh program folder, and scripts of the test run in the shown page.
#include "Business/Sablet/SabletTestManager.h"
#include "Business/Sablet/WebPage/CWebPageView.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Folders.h"
#include "Platform/WindowMessages.h"
#include "support/ScriptedPresenter.h"
#include "support/StubHostView.h"
#include "support/TempFolder.h"
#include "support/Waits.h"

#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

class EngineViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::SetProgramFolder(folder.Path());
        SetPluginManager(&manager);
        (void)parent.CreateWidgetWindow(nullptr);
        parent.MoveWindow(0, 0, 800, 600);
    }
    void TearDown() override
    {
        if (view != nullptr)
            view->Close();
        SetPluginManager(nullptr);
        plat::SetProgramFolder("");
    }

    // What a script of ours gives in the shown page (the page's own world).
    QVariant Run(const QString& script)
    {
        auto* engine = view->GetWidget()->findChild<QWebEngineView*>();
        bool done = false;
        QVariant result;
        engine->page()->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(PumpUntilOrCap([&] { return done; }, 60'000)) << script.toStdString();
        return result;
    }
    bool WaitFor(const QString& script)
    {
        for (int ask = 0; ask < 2000; ++ask)
            if (Run(script).toBool())
                return true;
        return false;
    }
    bool WaitForSent(std::size_t count)
    {
        return PumpUntilOrCap([&] { return manager.sent.size() >= count; }, 60'000);
    }
    void Answer(unsigned id, const std::string& function, const std::string& table)
    {
        const auto event = reqdata_test::TextAnswer(id, view->GetSafeHwnd(), function, table);
        (void)plat::SendMessage(view->GetSafeHwnd(), ::WM_KYVERN_EVENT, event->Param(), 0);
    }

    TempFolder folder;
    ScriptedPresenter presenter;
    SabletTestManager manager;
    CWidgetWnd parent;
    StubHostView hostView{parent};
    CWebPageView* view = nullptr;
};
