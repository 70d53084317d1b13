#pragma once

// The conditional-order view against the demo peer: the central plug-in logged in with the demo
// account (the conditional-order edition) on the peer clock's day, the stock plug-in started
// under the test's folder and a shown window for the view.
#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CViewWealthManageEx.h"
#include "Business/Pentrix/EndToEnd/StockPluginStart.h"
#include "Business/Pentrix/PentrixTestHost.h"
#include "Business/Pentrix/Plugin/CPentrixObject.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "support/ScriptedPresenter.h"
#include "support/StubHostView.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class ConditionalOrderViewAgainstThePeer : public central_test::CentralWithHost {
protected:
    void SetUp() override
    {
        CentralWithHost::SetUp();
        peer = central_test::StartDemoPeer(Program(), {}, morePolicies, day);
        ASSERT_NE(peer, nullptr);
        ASSERT_NE(central_test::LogInToPeer(*object, peer->Port(), view.GetHwnd()), nullptr);
        stock = StartStockPlugin(temp.File("stock/"), stockHost, stockManager, object->Manager());
        ASSERT_NE(stock, nullptr);
        stockHost.CreateMainWindow();
        ASSERT_TRUE(parent.CreateWidgetWindow(nullptr));
        parent.GetWidget()->resize(width, height);
        parent.GetWidget()->show();
    }
    void TearDown() override
    {
        if (conditional != nullptr)
            conditional->Close();
        parent.DestroyWindow();
        stockHost.mainWindow.DestroyWindow();
        StopStockPlugin(stock);
        peer.reset();
        CentralWithHost::TearDown();
    }
    void Open()
    {
        conditional = new CViewWealthManageEx;
        ASSERT_EQ(conditional->Create(&hostView), TRUE) << peer->CountReceived(15001) << " right queries";
        conditional->MoveWindow(0, 0, width, height);
        conditional->ShowWindow(SW_SHOW);
    }

    ScriptedPresenter presenter;
    std::unique_ptr<peers::trading::CTradingServerPeer> peer;
    PentrixTestManager stockManager;
    PentrixTestHost stockHost;
    CPentrixObject* stock = nullptr;
    CWidgetWnd parent;
    StubHostView hostView{parent};
    CViewWealthManageEx* conditional = nullptr;
    std::string morePolicies;  // lines the peer's book takes after the demo's own
    // The peer clock's day: Tuesday 15 December 2026 at 10:00, or none for the machine's clock.
    std::optional<std::pair<std::int32_t, std::int32_t>> day = std::pair(20261215, 100000);
    int width = 1100;
    int height = 560;
};
