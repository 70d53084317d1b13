#pragma once

// What the conditional-order window flows against the trading-server peer share: logged in with
// product 3 over a real channel, the group store and lookups on Tuesday 15 December 2026 at
// 10:00, a stand-in for the manager dialog and a shown parent window.
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFixture.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Windows/FakeManagerHost.h"
#include "Business/Pentrix/EndToEnd/PolicyChannelManager.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "support/ScriptedPresenter.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

class PolicyWindowFlow : public ::testing::Test {
protected:
    static constexpr DWORD kTue = 20261215;

    // policyBook: the peer's conditional-order book at the start, in its fixture form.
    explicit PolicyWindowFlow(std::string policyBook = {})
        : rig{[&policyBook] {
              peers::trading::STradingServerPeerOptions options;
              options.fixtures = kyvern_test::RigFixtures();
              options.fixtures.policyBook = std::move(policyBook);
              return options;
          }()}
    {
    }
    explicit PolicyWindowFlow(peers::trading::STradingServerPeerOptions options) : rig(std::move(options)) {}
    void SetUpFlow()
    {
        ASSERT_EQ(rig.ConnectAndLogin(), 1);
        manager = std::make_unique<CPolicyChannelManager>(*rig.helper);
        SetPentrixManager(manager.get());
        ASSERT_TRUE(clock.SetServerTime(kTue, 100000));
        calendar.UpdateTradeDate();
        store.SetDataManager(&calendar, &clock);
        store.SetView([] { return std::optional<SManagerFilter>(SManagerFilter{}); });
        settings.LoadForAccount(AccountFolderScope::kFund);
        ASSERT_TRUE(store.LoadForAccount(AccountFolderScope::kFund));
        parent.CreateWidgetWindow(nullptr);
        parent.GetWidget()->show();
    }
    void TearDown() override { SetPentrixManager(nullptr); }

    AccountFolderScope folders;
    kyvern_test::CKyvernChannelRig rig;
    std::unique_ptr<CPolicyChannelManager> manager;
    ScriptedPresenter presenter;
    CPolicyClock clock;
    CTradeCalendar calendar{clock};
    CRichesManagerSetting settings;
    CPolicyGroupManager store{settings};
    CalendarLookups lookups{calendar};
    FakeManagerHost host;
    CWidgetWnd parent;
};
