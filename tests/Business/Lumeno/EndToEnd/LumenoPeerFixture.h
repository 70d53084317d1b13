#pragma once

// What the bond plug-in's flows against the trading-server peer share: the central plug-in as
// the program runs it with the deployment's list layouts, logged in to the demo peer as the
// demo account, the plug-in's manager set, a shown parent for the windows, scripted boxes and
// a wait on a condition.
#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Wait.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "support/ScriptedPresenter.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

class LumenoPeerFixture : public central_test::CentralWithHost {
protected:
    // A whole flow on loopback ends in well under a second; the cap only ends a broken one.
    static constexpr int kFlowCapMs = 20'000;

    void SetUp() override
    {
        CentralWithHost::SetUp();
        if (HasFatalFailure())
            return;
        settings.LoadListLayouts(CALVOX_SOURCE_DIR "deploy/Settings/DataListCfg.xml");
        peer = central_test::StartDemoPeer(Program());
        ASSERT_NE(peer, nullptr);
        ASSERT_NE(central_test::LogInToPeer(*object, peer->Port(), view.GetHwnd()), nullptr);
        SetPluginManager(object->Manager());
        (void)parent.CreateWidgetWindow(nullptr);
        parent.GetWidget()->resize(1000, 480);
        parent.GetWidget()->show();
    }
    void TearDown() override
    {
        CloseWindows();
        SetPluginManager(nullptr);
        CentralWithHost::TearDown();
        if (peer)
            peer->Stop();
    }
    // The flow's windows go before the session does.
    virtual void CloseWindows() {}

    [[nodiscard]] bool Await(const std::function<bool()>& done)
    {
        return plat::PumpUntil(done, kFlowCapMs) == plat::WaitOutcome::Done;
    }
    // An order window of the path made from its registered prototype, shown in the parent.
    template <class Window> [[nodiscard]] Window* OpenOrderWindow(const char* path)
    {
        ITradeBusiWnd* prototype = Window::MakePrototype(path, true);
        if (prototype == nullptr)
            return nullptr;
        auto* window = static_cast<Window*>(static_cast<CWnd*>(prototype->NewInstance()->QueryInterface(0)));
        prototype->Close();
        if (!window->CreateUnder(&parent)) {
            window->Close();
            return nullptr;
        }
        window->MoveWindow(0, 0, 1000, 460);
        window->ShowWindow(SW_SHOW);
        return window;
    }

    ScriptedPresenter presenter;
    std::unique_ptr<peers::trading::CTradingServerPeer> peer;
    CWidgetWnd parent;
};
