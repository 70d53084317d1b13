/*
 * Drives the submit button of the sell editor: refusals before a group is sent, the first
 * submission, and the update of a group already submitted. Requests pile up in the manager's list,
 * and the tests play the server by delivering answer events to the dialog. An update first cancels
 * the old order, then adds the changed one, and waits inside the click; a queue of later steps and
 * a fake clock move those waits on. The stored group takes over the new order id after the add was
 * answered and keeps the old one if the update breaks off.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"

#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorStoreFixture.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesOrderManagerEx.h"
#include "Common/Controls/CDlgDownloadProgress.h"
#include "Common/Utility/LittleEndian.h"
#include "support/LaterQueue.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace sell_editor_test;

// The confirm mode with the security answered, so the group carries its market.
class SellEditorSubmit : public SellEditorSave {
protected:
    // Runs a script in mode 5 once the security is answered and a shareholder account can be
    // chosen. The list of sent requests is cleared after that, so the script sees just what its
    // own steps send.
    int RunSubmit(const std::function<void(CDlgSellPolicy&)>& script)
    {
        return RunEditor(5, [&](CDlgSellPolicy& d) {
            AnswerSecurity(d, "600000");
            qobject_cast<QComboBox*>(d.GetDlgItem(CDlgSellPolicy::kShareholderId))->addItem("A123456789(沪A)");
            manager.sent.clear();
            script(d);
        });
    }
    void ClickSubmit(CDlgSellPolicy& d)
    {
        qobject_cast<QPushButton*>(d.GetDlgItem(CDlgSellPolicy::kSubmitId))->click();
    }
    // Counts add-group requests alone, as other requests may be sent along the way and say nothing
    // about a submission.
    [[nodiscard]] std::size_t SentGroups() const
    {
        return static_cast<std::size_t>(std::ranges::count_if(
            manager.sent, [](const auto& sent) { return sent.code == policy_request::kAddGroup; }));
    }
};

TEST_F(SellEditorSubmit, RefusedByTheSubmitDate)
{
    // The first case is refused because submitting is closed although the date fits, the second
    // because the date is later although submitting is open.
    struct Case {
        const char* name;
        bool open;
        DWORD planned;
        const char* refusal;
    };
    const Case cases[] = {
        {"clearing", false, kTue, "清算期间，暂不支持提交新的条件单，请稍候！"},
        {"plannedLater", true, 20261216, "当前条件单的拟交易日期和当前可提交交易日期不一致，不可提交！"},
    };
    for (const Case& c : cases) {
        data.submitOpen = c.open;
        group.Set(policy_group_field::kTradeDate, c.planned);
        // The date is held by the group and again by its item, so both are set to the same day.
        group.Item(0)->Set(signal_item_field::kTradeDate, c.planned);
        const std::size_t before = presenter.Boxes().size();
        presenter.AnswerNextBox(IDOK);
        RunSubmit([&](CDlgSellPolicy& d) {
            ClickSubmit(d);
            // A refusal must leave the button usable, so the user can correct the date and try
            // again.
            EXPECT_TRUE(d.GetDlgItem(CDlgSellPolicy::kSubmitId)->isEnabled()) << c.name;
        });
        ASSERT_EQ(presenter.Boxes().size(), before + 1) << c.name;
        EXPECT_EQ(presenter.Boxes().back().text, c.refusal) << c.name;
        EXPECT_EQ(SentGroups(), 0u) << c.name;
    }
}

TEST_F(SellEditorSubmit, AGroupDeletedElsewhereIsOfferedForDeletion)
{
    host.deletedOnServer.insert(4711);
    // No: nothing is sent and the editor stays.
    presenter.AnswerNextBox(IDNO);
    // IDABORT shows that the editor was still open after the answer No.
    EXPECT_EQ(RunSubmit([&](CDlgSellPolicy& d) { ClickSubmit(d); }), IDABORT);
    ASSERT_FALSE(presenter.Boxes().empty());
    EXPECT_EQ(presenter.Boxes().back().text,
              "系统检测到您可能在其他客户端删除过相同的条件单，在本客户端需删除后重新导入才能提交，是否删除？");
    EXPECT_NE(Stored(kTue, true), nullptr);
    // Yes: the stored group goes, the lists reload and the editor closes.
    presenter.AnswerNextBox(IDYES);
    // The same deleted group is submitted again, now with Yes. The editor closes with IDCANCEL
    // since nothing was submitted, and the list gets a full reload instead of a refresh for one
    // group.
    EXPECT_EQ(RunSubmit([&](CDlgSellPolicy& d) { ClickSubmit(d); }), IDCANCEL);
    EXPECT_EQ(Stored(kTue, true), nullptr);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"reload"}));
    EXPECT_EQ(SentGroups(), 0u);
}

TEST_F(SellEditorSubmit, TheServersAnswerMarksTheGroupSubmittedAndClosesWithOk)
{
    // The panels write a stop loss at 5 %, numbered as its panel numbers it.
    area.onSave = [this] {
        // Runs when the submit has the panels save. The stub area has no real panels, so without
        // this the group would reach the submit without a condition.
        STradeSignalItem& item = *group.Item(0);
        (void)item.SetCondCount(ESellCondition::StopLoss, 1);
        item.Entry(ESellCondition::StopLoss, 0).Set(cond_entry_field::kEnabled, DWORD{1});
        item.Entry(ESellCondition::StopLoss, 0).Set(stop_loss_field::kLine, std::int32_t{500});
        item.Entry(ESellCondition::StopLoss, 0).SetPolicyId(SellPolicyId(ESellCondition::StopLoss, 0));
    };
    presenter.AnswerNextBox(IDOK);  // "条件单提交完成"
    const int result = RunSubmit([&](CDlgSellPolicy& d) {
        ClickSubmit(d);
        // If nothing was sent, the failure prints the last message box, which names the refusal.
        ASSERT_EQ(SentGroups(), 1u) << (presenter.Boxes().empty() ? "" : presenter.Boxes().back().text);
        EXPECT_TRUE(d.GetDlgItem(CDlgSellPolicy::kSubmitId)->isEnabled());
        // The answer body is the trade date and then the group id, each as four little-endian
        // bytes.
        std::vector<BYTE> answer(8);
        le::Put32(answer.data(), kTue);
        le::Put32(answer.data() + 4, 4711);
        // The answer repeats the id of the request last sent and goes to the dialog's own window,
        // so it belongs to this submission.
        Deliver(d, reqdata_test::Event(KyvernEventAnswer, manager.sent.back().id, d.GetSafeHwnd(),
                                       policy_request::kAddGroup, answer));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(presenter.Boxes().back().text, "条件单提交完成");
    ASSERT_NE(Stored(kTue, true), nullptr);
    // Both copies need the mark, the stored one and the one the editor worked on, or the two would
    // disagree on whether the group was submitted.
    EXPECT_TRUE(Stored(kTue, true)->Item(0)->IsServerMarked());
    EXPECT_TRUE(group.Item(0)->IsServerMarked());
}

// Both ids are above 255, so an answer that carried just their low byte would not match.
constexpr WORD kOldPolicyId = 396;
constexpr WORD kNewPolicyId = 415;
constexpr BYTE kCancelledState = 40;

// A submitted, running group whose extended fall-back limit was changed to end at 10:00: the
// change waits as a second segment until the server took it.
class SellEditorUpdate : public SellEditorSubmit {
protected:
    void SetUp() override
    {
        // The base goes first, since it prepares the group and the store used below.
        SellEditorSubmit::SetUp();
        group.Set(policy_group_field::kServerGroupStatus, DWORD{10});
        STradeSignalItem& item = *group.Item(0);
        item.Set(signal_item_field::kGroupId, std::int32_t{4711});
        item.Set(signal_item_field::kItemFlags, signal_item_field::kServerMark);
        ASSERT_TRUE(item.SetCondCount(ESellCondition::ExtendedFallBack, 1));
        // Like the item's other entries this is a view, so the calls below write into the group
        // itself.
        CSellConditionEntry entry = item.Entry(ESellCondition::ExtendedFallBack, 0);
        entry.Set(cond_entry_field::kEnabled, DWORD{1});
        entry.SetPolicyId(kOldPolicyId);
        entry.Set(ext_fall_back_field::kTimeKind, WORD{1});
        entry.Set(ext_fall_back_field::kTimeEnd, DWORD{145700});
        // The entry now holds both versions: the running one with its id 396 and end 145700, and
        // the changed one in the second segment with id 415 and end 100000.
        entry.Set(ext_fall_back_field::kSecondSegment, std::int32_t{1});
        entry.Set(ext_fall_back_field::kSecondTimeKind, WORD{1});
        entry.Set(ext_fall_back_field::kSecondBegin, DWORD{93000});
        entry.Set(ext_fall_back_field::kSecondEnd, DWORD{100000});
        entry.SetSecondPolicyId(kNewPolicyId);
        std::string error;
        // Stored before the editor opens, so that the stored id starts as the old one and a test
        // can see whether the update replaced it.
        ASSERT_TRUE(store.ModifyPolicyGroup(group, error)) << error;
    }
    void Cancelled()
    {
        // Reads the whole status, changes the state and writes it back, which keeps the other
        // status fields.
        CSellConditionEntry entry = group.Item(0)->Entry(ESellCondition::ExtendedFallBack, 0);
        SPolicyStatus status = entry.Status();
        status.state = kCancelledState;
        entry.SetStatus(status);
    }
    // The server as the stand-in answers: a cancel at once, an add when addAnswered.
    void Serve(CDlgSellPolicy& d, bool addAnswered)
    {
        // The hook keeps a reference to the dialog, so it may be used no longer than the script
        // that installed it. Requests other than cancel and add get no answer.
        manager.onSend = [this, &d, addAnswered](const reqdata_test::SentRequest& r) {
            if (r.code == policy_request::kAddPolicies && !addAnswered)
                return;
            if (r.code != policy_request::kCancelPolicy && r.code != policy_request::kAddPolicies)
                return;
            // Date and group id fill the first eight bytes. A cancel adds the old policy id, low
            // byte first: 396 is 0x018C, so 0x8C and then 0x01. For an add those bytes stay zero.
            std::vector<BYTE> body(12);
            le::Put32(body.data(), kTue);
            le::Put32(body.data() + 4, 4711);
            if (r.code == policy_request::kCancelPolicy)
                body[8] = static_cast<BYTE>(kOldPolicyId & 0xff), body[9] = static_cast<BYTE>(kOldPolicyId >> 8);
            // Shared, because the event has to live until the queued call below delivers it, long
            // after this hook has returned.
            auto event = std::make_shared<reqdata_test::Event>(KyvernEventAnswer, r.id, d.GetSafeHwnd(),
                                                               static_cast<WORD>(r.code), std::move(body));
            // Posted and not delivered at once, so the dialog has finished sending before it
            // receives the answer, as with a real server.
            later.Post([event, &d] { Deliver(d, *event); });
        };
    }
    // Each wait's clock moves a look further once the events so far were handled.
    void Tick(std::uint32_t ms)
    {
        later.Post([this, ms] { fake.Advance(ms); });
    }
    [[nodiscard]] std::vector<int> Codes() const
    {
        // Codes below kGroupStatus are left out, so the tests compare the policy requests alone.
        std::vector<int> codes;
        for (const auto& sent : manager.sent)
            if (sent.code >= policy_request::kGroupStatus)
                codes.push_back(sent.code);
        return codes;
    }
    [[nodiscard]] WORD StoredPolicyId() const
    {
        // Gives 0 when no flagged group is stored, which equals neither of the two ids and so
        // fails the comparison.
        const SPolicyGroup* stored = Stored(kTue, true);
        return stored == nullptr
                   ? 0
                   : std::as_const(*stored->Item(0)).Entry(ESellCondition::ExtendedFallBack, 0).PolicyId();
    }

    LaterQueue later;
};

TEST_F(SellEditorUpdate, TheChangedEntryIsCancelledAddedAgainAndBecomesTheEntrysOwn)
{
    presenter.AnswerNextBox(IDOK);  // "更新条件单完成"
    const int result = RunSubmit([&](CDlgSellPolicy& d) {
        Serve(d, true);
        // Queued before the click, because the click does not return until the update is over; a
        // tick placed after it would come too late.
        Tick(CDlgSellPolicy::kFallbackLookMs);
        ClickSubmit(d);
    });
    EXPECT_EQ(result, IDOK);
    // The order matters: the old entry must be cancelled before the new one is added, and no
    // add-group request is sent for a group the server already has.
    EXPECT_EQ(Codes(), (std::vector<int>{policy_request::kCancelPolicy, policy_request::kAddPolicies}));
    EXPECT_EQ(SentGroups(), 0u);
    ASSERT_FALSE(presenter.Boxes().empty());
    EXPECT_EQ(presenter.Boxes().back().text, "更新条件单完成");
    EXPECT_EQ(StoredPolicyId(), kNewPolicyId);
    const CConstSellConditionEntry entry = std::as_const(*group.Item(0)).Entry(ESellCondition::ExtendedFallBack, 0);
    // The second segment has been folded into the entry: its flag is 0, its end 100000 replaces
    // 145700, and the stored id went from 396 to 415.
    EXPECT_EQ(entry.Get(ext_fall_back_field::kSecondSegment), 0);
    EXPECT_EQ(entry.Get(ext_fall_back_field::kTimeEnd), DWORD{100000});
    ASSERT_TRUE(refresh.has_value());
    EXPECT_EQ(refresh->groupId, 4711u);
}

TEST_F(SellEditorUpdate, AnAlreadyCancelledOrderIsAddedAgainAtOnce)
{
    // Changes the group after it was stored, so the editor opens with an order that is already
    // cancelled.
    Cancelled();
    presenter.AnswerNextBox(IDOK);
    const int result = RunSubmit([&](CDlgSellPolicy& d) {
        Serve(d, true);
        ClickSubmit(d);
        // There is no cancel to wait for and the clock is not moved; handling the queued events is
        // enough to bring the answer to the add.
        QCoreApplication::processEvents();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Codes(), (std::vector<int>{policy_request::kAddPolicies}));
    EXPECT_EQ(StoredPolicyId(), kNewPolicyId);
}

TEST_F(SellEditorUpdate, AnAddNeverAnsweredGivesUpAfterTwentySecondsAndKeepsTheGroup)
{
    presenter.AnswerNextBox(IDOK);  // the time-out
    int progressAtEnd = 0;
    const int result = RunSubmit([&](CDlgSellPolicy& d) {
        Serve(d, false);
        Tick(CDlgSellPolicy::kFallbackLookMs);
        // Wraps the hook Serve installed: the capture copies it before the assignment replaces it.
        // The clock jumps by the full stop time once the add is out, so the time-out falls on the
        // add and not on the cancel.
        manager.onSend = [this, inner = manager.onSend](const reqdata_test::SentRequest& r) {
            inner(r);
            if (r.code == policy_request::kAddPolicies)
                Tick(CDlgSellPolicy::kFallbackStopMs);
        };
        ClickSubmit(d);
        progressAtEnd = d.Progress()->Pos();
        // The progress window must be gone and the button usable again, since the editor stays
        // open after the time-out.
        EXPECT_FALSE(d.Progress()->IsShowing());
        EXPECT_TRUE(d.GetDlgItem(CDlgSellPolicy::kSubmitId)->isEnabled());
    });
    EXPECT_EQ(result, IDABORT);
    EXPECT_EQ(Codes(), (std::vector<int>{policy_request::kCancelPolicy, policy_request::kAddPolicies}));
    ASSERT_FALSE(presenter.Boxes().empty());
    EXPECT_EQ(presenter.Boxes().back().text, "停止扩展回落条件单请求超时");
    EXPECT_EQ(progressAtEnd, 15);
    // The cancel was answered but the add was not, so the store must not take the new id.
    EXPECT_EQ(StoredPolicyId(), kOldPolicyId);
}

TEST_F(SellEditorUpdate, TheViewClosingMidWayStopsTheUpdateWithoutAWord)
{
    bool viewAlive = true;
    const int result = RunSubmit([&](CDlgSellPolicy& d) {
        // The editor asks this function whether the view it belongs to still exists, and the
        // update has to stop once it says no.
        d.SetViewAlive([&viewAlive] { return viewAlive; });
        Serve(d, false);
        Tick(CDlgSellPolicy::kFallbackLookMs);
        manager.onSend = [this, &viewAlive, inner = manager.onSend](const reqdata_test::SentRequest& r) {
            inner(r);
            // Turned off after the add was sent. The add gets no answer and the clock is not moved
            // to the time-out, so this flag is what ends the wait.
            if (r.code == policy_request::kAddPolicies)
                later.Post([&viewAlive] { viewAlive = false; });
        };
        const std::size_t boxes = presenter.Boxes().size();
        ClickSubmit(d);
        // With the view gone there is nobody to tell, so unlike the time-out this end shows no
        // box.
        EXPECT_EQ(presenter.Boxes().size(), boxes);
        EXPECT_FALSE(d.Progress()->IsShowing());
    });
    EXPECT_EQ(result, IDABORT);
    EXPECT_EQ(StoredPolicyId(), kOldPolicyId);
    const CConstSellConditionEntry entry = std::as_const(*group.Item(0)).Entry(ESellCondition::ExtendedFallBack, 0);
    // The change still waits in the second segment, so it is not lost with the broken-off update.
    EXPECT_EQ(entry.Get(ext_fall_back_field::kSecondSegment), 1);
}

}  // namespace
