#pragma once

// The query plug-in's whole flows against the trading-server peer: the central plug-in as the
// host initialises it with the demo deployment's list layouts, the peer on its demo fixtures,
// a demo account logged in, and a shown parent window for the views. A derived fixture closes
// its views before this one tears down.
#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Wait.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "support/ScriptedPresenter.h"
#include "support/StubHostView.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class SabletPeerFixture : public central_test::CentralWithHost {
protected:
    // A whole flow on loopback ends in well under a second; the cap only ends a broken one.
    static constexpr int kFlowCapMs = 20'000;

    // From the derived SetUp; check HasFailure() after it.
    void StartAndLogIn(const std::string& account = "100200300")
    {
        CentralWithHost::SetUp();
        settings.LoadListLayouts(CALVOX_SOURCE_DIR "deploy/Settings/DataListCfg.xml");
        peer = central_test::StartDemoPeer(Program(), {}, {}, peerDay);
        ASSERT_NE(peer, nullptr);
        ASSERT_NE(central_test::LogInToPeer(*object, peer->Port(), view.GetHwnd(), account), nullptr);
        SetPluginManager(object->Manager());
        (void)parent.CreateWidgetWindow(nullptr);
        parent.MoveWindow(0, 0, 1000, 600);
        parent.GetWidget()->show();
    }
    void TearDown() override
    {
        SetPluginManager(nullptr);
        CentralWithHost::TearDown();
        if (peer)
            peer->Stop();
    }

    [[nodiscard]] bool Await(const std::function<bool()>& done)
    {
        return plat::PumpUntil(done, kFlowCapMs) == plat::WaitOutcome::Done;
    }

    ScriptedPresenter presenter;
    // The peer clock's fixed day (yyyymmdd, hhmmss), set before the start; none: the machine's.
    std::optional<std::pair<std::int32_t, std::int32_t>> peerDay;
    std::unique_ptr<peers::trading::CTradingServerPeer> peer;
    CWidgetWnd parent;
    StubHostView hostView{parent};
};
