#pragma once

// The conditional-order data manager over the channel rig's logged-in channel, with a shown
// host main window and the manager installed as the plug-in's: what the flows of the engine and
// of the conditional-order windows against the trading-server peer start from.
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesDataManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/EndToEnd/PolicyChannelManager.h"
#include "Business/Pentrix/PentrixTestHost.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/CDlgDownloadProgress.h"
#include "support/ScriptedPresenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

class PolicyDataFlowFixture : public ::testing::Test {
protected:
    explicit PolicyDataFlowFixture(peers::trading::STradingServerPeerOptions options) : rig(std::move(options)) {}

    void SetUp() override
    {
        ASSERT_EQ(rig.ConnectAndLogin(), 1);
        manager = std::make_unique<CPolicyChannelManager>(*rig.helper);
        host.CreateMainWindow();
        SetPentrixHost(&host);
        SetPentrixManager(manager.get());
        data = std::make_unique<CRichesDataManagerEx>(manager.get(), clock, calendar, settings, nullptr);
    }
    void TearDown() override
    {
        data.reset();
        SetPentrixManager(nullptr);
        SetPentrixHost(nullptr);
        host.mainWindow.DestroyWindow();
    }

    kyvern_test::CKyvernChannelRig rig;
    std::unique_ptr<CPolicyChannelManager> manager;
    ScriptedPresenter presenter;
    PentrixTestHost host;
    CPolicyClock clock;
    CTradeCalendar calendar{clock};
    CRichesManagerSetting settings;
    std::unique_ptr<CRichesDataManagerEx> data;
};
