// A sell group with a stop loss and an extended fall-back condition confirmed in the
// sell-condition editor and sent to the trading-server peer's conditional-order book over a
// logged-in channel; then its fall-back time limit changed and sent again as an update.
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CSellConditionEntry.h"
#include "Business/Pentrix/EndToEnd/PolicyWindowFlow.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "support/LaterQueue.h"
#include "support/Waits.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using namespace sell_editor_test;
namespace ext = ext_fall_back_field;

peers::trading::STradingServerPeerOptions Options()
{
    peers::trading::STradingServerPeerOptions options;
    options.fixtures = kyvern_test::RigFixtures();
    options.fixtures.answers["410203@600000"] =
        "FUN=410203&TBL_OUT=market,stkcode,stkname,stktype,stklevel;1,600000,浦发银行,0,0;";
    return options;
}

class SellGroupUpdateFlow : public PolicyWindowFlow {
protected:
    SellGroupUpdateFlow() : PolicyWindowFlow(Options()) {}

    void SetUp() override
    {
        SetUpFlow();
        data.available["600000"] = 5000;
        // The process's store holds the logged-in account in this test's folder, whatever
        // folder an earlier window of the process left it on.
        editorStore.SetView([] { return std::optional<SManagerFilter>(SManagerFilter{}); });
        ASSERT_TRUE(editorStore.LoadForAccount(kyvern_test::kFundAccount));
        editorStore.SetView({});
        std::string error;
        ASSERT_TRUE(editorStore.AddPolicyGroup(group, error)) << error;
    }
    void TearDown() override
    {
        editorStore.Clear();
        PolicyWindowFlow::TearDown();
    }

    // Confirms the group in the editor: the submit button, then the peer's answer; the result.
    int Submit()
    {
        CDlgSellPolicy editor(&group, 5, 1, nullptr);
        editor.SetDataSource(&data);
        editor.SetConditionArea(&area);
        editor.SetGroupStore(&editorStore);
        editor.SetDataManager(&calendar);
        presenter.AnswerNextBox(IDOK);  // the server's answer is told
        presenter.RunNextDialog([&](CDialog& d) {
            editor.ShowWindow(SW_SHOW);
            EXPECT_TRUE(PumpUntilOrCap([&] { return editor.Market() != '\0'; }));
            auto* accounts = qobject_cast<QComboBox*>(d.GetDlgItem(CDlgSellPolicy::kShareholderId));
            if (accounts->currentText().isEmpty())
                accounts->addItem("A100200300(沪)");
            // The update's first look at the order comes a second into its wait.
            later.Post([this] { rig.Advance(CDlgSellPolicy::kFallbackLookMs); });
            qobject_cast<QPushButton*>(d.GetDlgItem(CDlgSellPolicy::kSubmitId))->click();
            EXPECT_TRUE(PumpUntilOrCap([&] { return !d.IsModalRunning(); }))
                << (presenter.Boxes().empty() ? "" : presenter.Boxes().back().text);
            if (d.IsModalRunning())
                d.EndDialog(IDABORT);
            return d.GetModalResult();
        });
        return editor.DoModal();
    }
    [[nodiscard]] CConstSellConditionEntry Extended() const
    {
        return std::as_const(*group.Item(0)).Entry(ESellCondition::ExtendedFallBack, 0);
    }

    FakeEditorData data;
    StubArea area;
    LaterQueue later;
    SPolicyGroup group = SellGroup("600000");
    // The editor stores into the process's store.
    CPolicyGroupManager& editorStore = CPolicyGroupManager::GetInstance();
};

TEST_F(SellGroupUpdateFlow, ASubmittedGroupsChangedFallBackTimeIsCancelledAndAddedAgainAtThePeer)
{
    // The panels write a stop loss at 5 % and an extended fall-back in force until 14:57.
    area.onSave = [this] {
        STradeSignalItem& item = *group.Item(0);
        ASSERT_TRUE(item.SetCondCount(ESellCondition::StopLoss, 1));
        CSellConditionEntry loss = item.Entry(ESellCondition::StopLoss, 0);
        loss.Set(cond_entry_field::kEnabled, DWORD{1});
        loss.Set(stop_loss_field::kLine, std::int32_t{500});
        loss.SetPolicyId(SellPolicyId(ESellCondition::StopLoss, 0));
        ASSERT_TRUE(item.SetCondCount(ESellCondition::ExtendedFallBack, 1));
        CSellConditionEntry fallBack = item.Entry(ESellCondition::ExtendedFallBack, 0);
        fallBack.Set(cond_entry_field::kEnabled, DWORD{1});
        fallBack.Set(fall_back1_field::kFallBack, std::int32_t{300});
        fallBack.Set(fall_back1_field::kRise, std::int32_t{800});
        fallBack.Set(ext::kTimeKind, WORD{1});
        fallBack.Set(ext::kTimeBegin, DWORD{93000});
        fallBack.Set(ext::kTimeEnd, DWORD{145700});
        fallBack.SetPolicyId(SellPolicyId(ESellCondition::ExtendedFallBack, 0));
    };
    ASSERT_EQ(Submit(), IDOK);
    EXPECT_EQ(rig.peer.CountReceived(6112), 1u);
    EXPECT_EQ(rig.peer.PolicyGroupCount(kyvern_test::kAccount), 1u);
    ASSERT_TRUE(group.Item(0)->IsServerMarked());

    // The investor moves the fall-back's end to 10:00: the panel keeps it as the second segment.
    group.Set(policy_group_field::kServerGroupStatus, DWORD{10});
    const WORD oldId = Extended().PolicyId();
    area.onSave = [this, oldId] {
        CSellConditionEntry fallBack = group.Item(0)->Entry(ESellCondition::ExtendedFallBack, 0);
        fallBack.Set(ext::kSecondSegment, std::int32_t{1});
        fallBack.Set(ext::kSecondTimeKind, WORD{1});
        fallBack.Set(ext::kSecondBegin, DWORD{93000});
        fallBack.Set(ext::kSecondEnd, DWORD{100000});
        fallBack.SetSecondPolicyId(static_cast<WORD>(oldId + 1));
    };
    ASSERT_EQ(Submit(), IDOK);
    EXPECT_EQ(rig.peer.CountReceived(6112), 1u) << "an update is no new group";
    EXPECT_EQ(rig.peer.CountReceived(6143), 1u);
    EXPECT_EQ(rig.peer.CountReceived(6141), 1u);
    EXPECT_EQ(presenter.Boxes().back().text, "更新条件单完成");
    EXPECT_EQ(Extended().PolicyId(), oldId + 1);
    EXPECT_EQ(Extended().Get(ext::kTimeEnd), DWORD{100000});
    EXPECT_EQ(Extended().Get(ext::kSecondSegment), 0);
}

}  // namespace
