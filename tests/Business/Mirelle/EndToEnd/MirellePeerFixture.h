#pragma once

// A fund window against the trading-server peer through the central plug-in as the program
// runs it: the demo's list layouts and e-contract settings, the demo account logged in, the
// system date today, a parent window to open the fund window under, and scripted boxes. The
// test sets window; TearDown closes it.
#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Mirelle/FundList/CFundListFrame.h"
#include "Common/Records/SSystemStatusInfo.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Clock.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "support/ScriptedPresenter.h"
#include "support/StubHostView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

class MirellePeerFixture : public central_test::CentralWithHost {
protected:
    static constexpr int kFlowCapMs = 20'000;

    void SetUp() override
    {
        std::filesystem::create_directories(temp.File("app/Settings"));
        std::filesystem::copy_file(CALVOX_SOURCE_DIR "deploy/Settings/DataListCfg.xml",
                                   temp.File("app/Settings/DataListCfg.xml"));
        CentralWithHost::SetUp();
        settings.ReadEContract(CALVOX_SOURCE_DIR "deploy/Settings/EContract.ini");
        peer = central_test::StartDemoPeer(Program());
        ASSERT_NE(peer, nullptr);
        ASSERT_NE(central_test::LogInToPeer(*object, peer->Port(), view.GetHwnd()), nullptr);
        SetPluginManager(object->Manager());
        // The system date, as the downloads after a login take it from the peer: today.
        const SYSTEMTIME now = plat::Clock().LocalTime();
        object->Manager()->GetSystemStatus()->systemDate = now.wYear * 10000 + now.wMonth * 100 + now.wDay;
        (void)parent.CreateWidgetWindow(nullptr);
        parent.MoveWindow(0, 0, 900, 500);
    }
    void TearDown() override
    {
        if (window != nullptr)
            window->Close();
        SetPluginManager(nullptr);
        CentralWithHost::TearDown();
        if (peer)
            peer->Stop();
    }
    // A request of the window is still unanswered.
    [[nodiscard]] bool Outstanding() const
    {
        for (int kind = 0; kind < static_cast<int>(EFundKind::Count); ++kind)
            if (window->RequestId(static_cast<EFundKind>(kind)) != 0)
                return true;
        return false;
    }

    ScriptedPresenter presenter;
    std::unique_ptr<peers::trading::CTradingServerPeer> peer;
    CWidgetWnd parent;
    StubHostView hostView{parent};
    CFundListFrame* window = nullptr;
};
