// The runs of the one-key operations dialog: one request per ticked group, each waited for.
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/ExtendedLimitChange.h"
#include "Business/Pentrix/ConditionalOrder/Engine/IBuyItemLookups.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PreCloseCheck.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroGroupStatusItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellEntryIds.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusTexts.h"
#include "Business/Pentrix/ConditionalOrder/Lists/IPolicyManagerHost.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupChecks.h"
#include "Business/Pentrix/ConditionalOrder/Windows/COneKeyCommitDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/COneKeyGrid.h"
#include "Business/Pentrix/ConditionalOrder/Windows/OrderManagerMessages.h"
#include "Common/Controls/CProcessDlg.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/TradeHelpers/PolicyGroupWarning.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/Presenter.h"
#include "Platform/Wait.h"
#include "Platform/WindowMessages.h"

#include <QPushButton>
#include <optional>

#include <algorithm>

namespace {

namespace head = policy_group_field;
// Values of a group's server status. Stopping needs a group at kRunning; restarting it, or
// deleting it on the server, needs it at kStopped. Other values pass neither check.
constexpr DWORD kRunning = 10;
constexpr DWORD kStopped = 30;

std::string WindowEndedText(const SPolicyGroup& group, const char* tail)
{
    // The times are whole numbers of the form hhmmss, so 93000 divides into 93000 / 10000 = 9 and
    // 93000 / 100 % 100 = 30 and prints as 09:30. Seconds are left out of the text.
    const DWORD begin = group.Get(head::kTimeBegin);
    const DWORD end = group.Get(head::kTimeEnd);
    return FormatText("交易时间段（%02u:%02u-%02u:%02u）已经结束%s", begin / 10000, begin / 100 % 100, end / 10000,
                      end / 100 % 100, tail);
}

}  // namespace

// Runs the mode's operation to its end inside this one call. The waits pump messages, so a second
// click can arrive while a run is still on the stack; m_running turns it away, and the disabled
// grid keeps the ticks from changing under the loop.
void COneKeyCommitDlg::OnOK()
{
    if (!KnownMode() || m_running)
        return;
    m_running = true;
    m_grid->setEnabled(false);
    {
        // The answers of a run change the store group after group; it is written once, when the
        // run ends, rather than several times for every answer.
        std::optional<CPolicyGroupManager::CHeldSaves> held;
        // An optional, because the hold needs a store to refer to and there may be none. The block
        // around it ends the hold before the lists are reloaded below.
        if (m_parts.store != nullptr)
            held.emplace(*m_parts.store);
        switch (ModeEnum()) {
        case EOneKeyMode::Delete: RunDelete(); break;
        case EOneKeyMode::StopAndDelete: RunStopAndDelete(); break;
        default: RunSubmitRestartStop(); break;
        }
    }
    m_running = false;
    // The window can be destroyed during a wait, and then the grid, the button and the host must
    // not be touched.
    if (m_gone)
        return;
    // Ticks belong to one run: clearing them makes the user choose again before the next one,
    // while the remarks written by the run stay.
    m_ticked.clear();
    m_headerMark = false;
    AfterRunRefresh();
    m_grid->setEnabled(true);
    if (m_parts.host != nullptr)
        m_parts.host->ReloadPolicyLists();
    UpdateConfirmButton();
}

// Call only after TickedOrTip returned a count, since that is where the progress window is checked
// for null. The range takes a short, so the count is capped: 40000 ticked groups give a range end
// of 32767.
void COneKeyCommitDlg::ShowProgress(std::size_t count)
{
    m_confirm->setEnabled(false);
    m_progress->SetRange(0, static_cast<short>(std::min<std::size_t>(count, 0x7FFF)));
    m_progress->ShowWindow(SW_SHOW);
    CentreDialog(m_progress->GetWidget(), GetWidget());
    // A cancel or server message left over from before would otherwise end the new run at its
    // first group.
    m_cancel = false;
}

void COneKeyCommitDlg::Step(const SPolicyGroup& group, EOneKeyStep step, int position)
{
    m_progress->SetProgress(OneKeyProgressText(group, step).c_str(), position);
}

std::size_t COneKeyCommitDlg::TickedOrTip()
{
    const SOneKeyModeTexts& texts = OneKeyModeTexts(ModeEnum());
    const std::size_t ticked = TickedCount();
    if (m_list.empty())
        Tip(texts.empty);
    else if (ticked == 0)
        Tip(texts.noneTicked);
    else if (m_progress == nullptr)
        Tip("进度条窗体指针为空！");
    else
        return ticked;
    return 0;
}

void COneKeyCommitDlg::RunSubmitRestartStop()
{
    const std::size_t ticked = TickedOrTip();
    if (ticked == 0)
        return;
    // Not enabled again on the early returns below; OnOK's UpdateConfirmButton settles its state
    // after every run whose window still exists.
    m_confirm->setEnabled(false);
    // Submitting checks all ticked groups before the first request goes out, so one unsuitable
    // group holds back the whole run instead of leaving it half sent. Each pass gathers every
    // offender, so the user sees them in one tip.
    if (ModeEnum() == EOneKeyMode::Submit) {
        std::string numbers;
        for (const SPolicyGroup* group : m_list)
            if (IsTicked(*group) && PolicyGroupHasWarning(&group))
                numbers += (numbers.empty() ? "" : "、") + std::to_string(group->Get(head::kGroupNo));
        if (!numbers.empty())
            return Tip("以下组号：" + numbers + " 的条件单暂不提供\"限制提交条件\"功能，请重新保存后再提交。");
        // A stock sell order sent whole whose entries the server could not tell apart.
        std::string refused;
        for (const SPolicyGroup* group : m_list) {
            // Left out of this check are unticked groups, kinds other than stock, buy groups,
            // groups being withdrawn, and those with an unsubmitted limit change, which go through
            // UpdateExtendedFallBack and not as a whole group.
            if (!IsTicked(*group) || KindOf(*group) != EGroupKind::Stock || group->IsBuy() ||
                group->Get(head::kWithdrawRequest) != 0 || FindUnsubmittedChange(group))
                continue;
            for (const STradeSignalItem& item : group->Items())
                if (const std::string refusal = SellEntryRefusal(item, false); !refusal.empty()) {
                    refused += "组号" + std::to_string(group->Get(head::kGroupNo)) + "：" + refusal + "\r\n";
                    // One refusal per group is enough: the tip names each group once, with its
                    // first unsuitable item.
                    break;
                }
        }
        if (!refused.empty())
            return Tip("以下条件单不能提交，请修改后重新保存再提交：\r\n" + refused);
    }
    ShowProgress(ticked);
    int position = 0;
    // A refusal may drop groups from the list; the store keeps every group for the process's life.
    const std::vector<SPolicyGroup*> groups = m_list;
    for (SPolicyGroup* group : groups) {
        if (m_cancel)
            break;
        if (!IsTicked(*group))
            continue;
        ESent sent = ESent::Refused;
        if (ModeEnum() == EOneKeyMode::Submit) {
            // A submit shows its progress text only after the request was accepted for sending,
            // while restart and stop show it before. In all three a refusal ends the run, and the
            // groups after it are not tried.
            sent = SubmitGroup(*group);
            if (sent == ESent::Refused)
                break;
            Step(*group, EOneKeyStep::Submitting, position);
        } else {
            Step(*group, EOneKeyStep::Submitting, position);
            sent = (ModeEnum() == EOneKeyMode::Restart ? RestartGroup(*group) : StopGroup(*group, false))
                       ? ESent::Sent
                       : ESent::Refused;
            if (sent == ESent::Refused)
                break;
        }
        // Hiding the progress window ends the run. The request just sent is not taken back; its
        // answer is simply no longer waited for.
        if (!m_progress->IsWindowVisible())
            break;
        // A group that needed no request has no answer to wait for.
        if (sent == ESent::Sent && !WaitForAnswer(*group))
            break;
        Step(*group, EOneKeyStep::Submitted, position);
        ++position;
    }
    if (m_gone)
        return;
    if (ModeEnum() == EOneKeyMode::Submit)
        ReloadHook();
    AfterRunRefresh();
    m_progress->ShowWindow(SW_HIDE);
}

// Checks run from the cheapest and most general to the group's own content, and the first that
// fails writes its text to the remark column. Past the two date checks the group's trade date
// equals the date open for submission.
COneKeyCommitDlg::ESent COneKeyCommitDlg::SubmitGroup(SPolicyGroup& group)
{
    if (m_parts.lookups == nullptr)
        return ESent::Refused;
    const IBuyItemLookups& lookups = *m_parts.lookups;
    const EGroupKind kind = KindOf(group);
    const DWORD submitDate = lookups.GetSubmitTradeDate(kind);
    const DWORD date = group.Get(head::kTradeDate);
    const auto refuse = [this, &group](std::string text) {
        SetResult(group, std::move(text));
        return ESent::Refused;
    };
    if (date < submitDate)
        return refuse("当前条件单已过期，不可提交！");
    if (date > submitDate)
        return refuse("当前条件单的拟交易日期和当前可提交交易日期不一致，不可提交！");
    const SServerTime now = lookups.ServerNow();
    // Seconds are cut off the clock before the comparison, so a window ending at 145959 is still
    // open at 14:59:59 (145900) and closed at 15:00:00. The clock counts only when the server's
    // date is the trade date; a group for a later day passes at any hour.
    if (now.date == date && now.time / 100 * 100 >= group.Get(head::kTimeEnd))
        return refuse(WindowEndedText(group, ""));
    if (group.Get(head::kServerGroupStatus) == kStopped)
        return refuse(OneKeyGroupFinished(group)
                          ? "该条件单已经执行完毕,请重启后再点提交。如果重启不成功，说明该单无法再提交。"
                          : "该条件单已经停止,请重启后再点提交。如果重启不成功，说明该单无法再提交。");
    const SPreCloseSource source{
        submitDate, lookups.CurrentDate(), lookups.CanSubmitNow(kind),
        [&lookups](std::string_view code, DWORD on) { return lookups.GetPreClosePrice(code, on); }};
    if (std::optional<std::string> refusal = PreCloseRefusal(group, source))
        return refuse(std::move(*refusal));

    // What is sent is a copy: the security ids filled in and the funds scaled below must not reach
    // the stored group, or a second submit would scale them again. Results are still written for
    // the stored group.
    SPolicyGroup copy = group;
    if (m_parts.store != nullptr)
        for (STradeSignalItem& item : copy.Items())
            m_parts.store->FillSignalSecuid(item);
    const WORD direction = group.Get(head::kDirection);
    if (direction == 1)
        return SubmitSellGroup(copy, group);
    // Direction 1 sells and 0 buys. Another value sends nothing and counts as handled, so the run
    // goes on without a wait.
    if (direction != 0)
        return ESent::NoRequest;
    // The request carries the funds in a unit 10000 times smaller than the group keeps: a stored 5
    // is sent as 50000.
    copy.Set(head::kOccupiedFunds, copy.Get(head::kOccupiedFunds) * 10000);
    return SendUnsubmitted(copy, group, true);
}

COneKeyCommitDlg::ESent COneKeyCommitDlg::SubmitSellGroup(SPolicyGroup& copy, SPolicyGroup& stored)
{
    switch (KindOf(copy)) {
    case EGroupKind::Stock:
        // A stock group with a pending limit change must not be sent whole: its entries are
        // cancelled and added one after another, with the waits made inside that call.
        if (FindUnsubmittedChange(&copy))
            return UpdateExtendedFallBack(copy, stored);
        return SendWhole(copy, stored);
    case EGroupKind::Repo:
        copy.Set(head::kOccupiedFunds, copy.Get(head::kOccupiedFunds) * 10000);
        return SendUnsubmitted(copy, stored, false);
    default: return ESent::NoRequest;
    }
}

// Sends only what the server does not have yet. With three items, three unmarked send the whole
// group, one unmarked sends that item alone, and none unmarked needs no request. The size
// comparison comes first, so a group without items is sent whole as well.
COneKeyCommitDlg::ESent COneKeyCommitDlg::SendUnsubmitted(SPolicyGroup& copy, SPolicyGroup& stored, bool asBuy)
{
    std::vector<STradeSignalItem> unsubmitted;
    for (const STradeSignalItem& item : copy.Items())
        if (!item.IsServerMarked())
            unsubmitted.push_back(item);
    if (unsubmitted.size() == copy.Items().size())
        return SendWhole(copy, stored);
    if (unsubmitted.empty())
        return ESent::NoRequest;
    std::string text;
    if (AddPolicies(copy.Get(head::kTradeDate), copy.Get(head::kGroupId), unsubmitted, text, asBuy))
        return ESent::Sent;
    SetResult(stored, text);
    return ESent::Refused;
}

COneKeyCommitDlg::ESent COneKeyCommitDlg::SendWhole(SPolicyGroup& copy, SPolicyGroup& stored)
{
    if (m_parts.host != nullptr && m_parts.host->IsDeletedOnServer(copy.Get(head::kGroupId))) {
        if (plat::MessageBox(
                GetSafeHwnd(),
                "系统检测到您可能在其他客户端删除过相同的条件单，在本客户端需删除后重新导入才能提交，是否删除？",
                "提示", MB_YESNO | MB_ICONQUESTION) == IDYES)
            RemoveFromList(stored);
        // Either reply to the question ends the run: the group has to be imported again before it
        // can be submitted, even when the user keeps it in the list.
        return ESent::Refused;
    }
    std::string text;
    if (AddPolicyGroup(copy, text))
        return ESent::Sent;
    SetResult(stored, text);
    return ESent::Refused;
}

bool COneKeyCommitDlg::RestartGroup(SPolicyGroup& group)
{
    const auto refuse = [this, &group](std::string text) {
        SetResult(group, std::move(text));
        return false;
    };
    if (group.Get(head::kServerGroupStatus) != kStopped)
        return refuse("条件单正在运行或者正在停止！");
    if (m_parts.lookups == nullptr)
        return false;
    const EGroupKind kind = KindOf(group);
    const DWORD submitDate = m_parts.lookups->GetSubmitTradeDate(kind);
    const DWORD date = group.Get(head::kTradeDate);
    // Must come before the date comparisons: with a submit date of 0 any real trade date would
    // look too late and the user would get the wrong reason.
    if (submitDate == 0)
        return refuse("未能取到假日表，请刷新重试！");
    if (!m_parts.lookups->CanSubmitNow(kind))
        return refuse("清算期间，暂不支持重启条件单，请稍候！");
    if (date < submitDate)
        return refuse("当前条件单已过期，不可重启！");
    if (date > submitDate)
        return refuse("当前条件单的拟交易日期和当前可提交交易日期不一致，不可重启！");
    const SServerTime now = m_parts.lookups->ServerNow();
    if (now.date == date && now.time / 100 * 100 >= group.Get(head::kTimeEnd))
        return refuse(WindowEndedText(group, "！"));
    std::string text;
    if (RestartPolicyGroup(date, group.Get(head::kGroupId), text))
        return true;
    return refuse(text);
}

// One request serves two purposes. Without remove it stops a running group; with remove it deletes
// a group that is already stopped. The status check for each keeps a running group from being
// deleted directly.
bool COneKeyCommitDlg::StopGroup(SPolicyGroup& group, bool remove)
{
    const DWORD status = group.Get(head::kServerGroupStatus);
    if (!remove && status != kRunning) {
        SetResult(group, "条件单已经停止或撤单！");
        return false;
    }
    if (remove && status != kStopped) {
        SetResult(group, "条件单未停止！");
        return false;
    }
    std::string text;
    if (StopPolicyGroup(group.Get(head::kTradeDate), group.Get(head::kGroupId), text, remove))
        return true;
    SetResult(group, text);
    return false;
}

bool COneKeyCommitDlg::ViewAlive() const
{
    return !m_parts.viewAlive || m_parts.viewAlive();
}

bool COneKeyCommitDlg::WaitForAnswer(const SPolicyGroup& group)
{
    // Only this group's answer ends the wait: one that comes late for the group before must
    // not pass for this one.
    m_awaited = KeyOf(group);
    m_answered = false;
    // Replies are handled by this object's own callbacks while the pump runs, which is how
    // m_answered becomes true inside the wait. A cancel, or the view going away, ends it early.
    const plat::WaitOutcome outcome =
        plat::PumpUntil([this] { return m_answered || m_cancel || !ViewAlive(); }, kAnswerWaitMs, GetSafeHwnd());
    if (outcome == plat::WaitOutcome::WindowGone)
        return false;
    const bool answered = m_answered;
    // No group is awaited from here on, so an answer that arrives later can still write its own
    // group's remark but cannot end the next group's wait.
    m_awaited = {0, 0};
    m_answered = false;
    if (!ViewAlive())
        return false;
    // Only a real timeout writes this text; after a cancel the group keeps the remark it had.
    if (outcome == plat::WaitOutcome::TimedOut && !answered)
        SetResult(group, kTimeOutText);
    return answered;
}

void COneKeyCommitDlg::AfterRunRefresh()
{
    if (m_parts.host == nullptr)
        return;
    // When the request cannot be made now, the timer calls this method again after 100 ms, and so
    // on until it succeeds. The owner is told to reload on each attempt.
    if (!m_parts.host->RequestServerLists(0))
        SetTimer(kRefreshTimer, kRefreshRetryMs);
    if (CWnd* owner = GetOwner(); owner != nullptr && owner->GetSafeHwnd() != kNullHwnd)
        (void)plat::PostMessage(owner->GetSafeHwnd(), WM_ORDERMGR_RELOAD, 0, 0);
}

void COneKeyCommitDlg::OnTimer(UINT_PTR id)
{
    if (id != kRefreshTimer)
        return CDialog::OnTimer(id);
    // The timer is stopped first because AfterRunRefresh starts it again if the request fails once
    // more.
    KillTimer(kRefreshTimer);
    AfterRunRefresh();
}

void COneKeyCommitDlg::RunDelete()
{
    if (m_parts.store == nullptr || m_parts.lookups == nullptr || m_parts.host == nullptr)
        return;
    const std::size_t ticked = TickedOrTip();
    if (ticked == 0)
        return;
    ShowProgress(ticked);
    int counter = 0;
    const std::vector<SPolicyGroup*> groups = m_list;
    // From the bottom up, so the rows above keep their places while rows are taken out.
    for (auto at = groups.rbegin(); at != groups.rend() && !m_cancel; ++at) {
        SPolicyGroup& group = **at;
        if (!IsPolicyGroupValid(&group) || !IsTicked(group))
            continue;
        EOneKeyStep shown = EOneKeyStep::Deleting;
        Step(group, shown, counter);
        const bool marked = CPolicyGroupManager::HasServerRestoredItem(group);
        // A group the server holds and has not deleted may go only when it stopped cleanly.
        // Otherwise it gets a remark and the run moves on to the next, unlike a failed request,
        // which ends the run.
        if (group.Get(head::kServerDeleted) == 0 && marked && !OneKeyStoppedClean(group)) {
            SetResult(group, "该条件组不符合删除条件。");
        } else {
            // Deleted on the server first and locally only after the answer; if that fails, the
            // group stays listed.
            if (OneKeyStoppedClean(group) && (!StopGroup(group, true) || !WaitForAnswer(group)))
                break;
            shown = EOneKeyStep::Deleted;
            // An imported group that was never submitted, is not yet deleted on the server and is
            // for the current submit date has to be withdrawn there too. The others are only taken
            // out of the list.
            const bool imported = group.Get(head::kDenyModify) == 1 && !marked &&
                                  !m_parts.host->IsImportedGroupDeletedOnServer(group) &&
                                  group.Get(head::kTradeDate) == m_parts.lookups->GetSubmitTradeDate(KindOf(group));
            if (imported) {
                if (WithdrawImported(group) != EWithdraw::Done)
                    break;
            } else {
                RemoveFromList(group);
            }
        }
        if (m_gone || !m_progress->IsWindowVisible())
            break;
        Step(group, shown, counter);
        ++counter;
    }
    if (m_gone)
        return;
    AfterRunRefresh();
    BuildList();
    m_progress->ShowWindow(SW_HIDE);
}

COneKeyCommitDlg::EWithdraw COneKeyCommitDlg::WithdrawImported(SPolicyGroup& group)
{
    // Set on the stored group before the copy is made: the copy carries the withdrawal to the
    // server, and the reply handler reads the stored flag to tell it from a submission. It is
    // cleared again when sending fails or no answer comes.
    group.Set(head::kWithdrawRequest, BYTE{1});
    SPolicyGroup withdrawal = group;
    std::string text;
    if (!AddPolicyGroup(withdrawal, text)) {
        group.Set(head::kWithdrawRequest, BYTE{0});
        ShowErrorMessage(GetSafeHwnd(), text);
        return EWithdraw::Refused;
    }
    // The answer takes the group out of the list and the store.
    const bool answered = WaitForAnswer(group);
    if (m_gone)
        return EWithdraw::Unanswered;
    if (!answered || m_cancel)
        group.Set(head::kWithdrawRequest, BYTE{0});
    return answered ? EWithdraw::Done : EWithdraw::Unanswered;
}

// An answer starts with the trade date in bytes 0 to 3 and the group id in bytes 4 to 7, both
// little-endian; the key holds them the other way round. A shorter answer gives false and leaves
// the key unset.
bool COneKeyCommitDlg::AnswerFor(std::span<const BYTE> answer, GroupKey& key) const
{
    if (answer.size() < 8)
        return false;
    key = {static_cast<std::int32_t>(le::Get32(answer.data() + 4)), le::Get32(answer.data())};
    return true;
}

SPolicyGroup* COneKeyCommitDlg::ListedGroup(const GroupKey& key) const
{
    for (auto at = m_list.rbegin(); at != m_list.rend(); ++at) {
        if (!IsPolicyGroupValid(*at))
            break;
        if (KeyOf(**at) == key)
            return *at;
    }
    return nullptr;
}

void COneKeyCommitDlg::OnAddPolicyGroupReply(std::span<const BYTE> answer)
{
    GroupKey key;
    if (!AnswerFor(answer, key)) {
        (void)plat::MessageBox(GetSafeHwnd(), "请求添加一组条件单应答指针为空！", "提示", MB_ICONINFORMATION);
        return;
    }
    if (m_parts.store != nullptr) {
        // Marking the group and saving is one save (none until the end of a run).
        const CPolicyGroupManager::CHeldSaves held(*m_parts.store);
        SPolicyGroup* group = ListedGroup(key);
        // A group no longer listed can still be live in the store, and its items must be marked as
        // submitted all the same, or a later submit would send them again.
        if (group == nullptr)
            for (const SPolicyGroup* stored : m_parts.store->Groups())
                if (stored->IsLive() && KeyOf(*stored) == key)
                    group = const_cast<SPolicyGroup*>(stored);
        // Withdrawals and submissions get the same kind of reply; the two flags on the group tell
        // which one this answers.
        if (group != nullptr && group->Get(head::kWithdrawRequest) != 0 && group->Get(head::kDenyModify) == 1) {
            RemoveFromList(*group);
        } else if (group != nullptr) {
            m_parts.store->MarkItemsSubmitted(key.first, key.second);
            SetResult(*group, "条件单提交完成");
        }
    }
    // Only ever turned on here, so another group's answer cannot undo one that already came.
    m_answered = m_answered || key == m_awaited;
}

void COneKeyCommitDlg::AnswerWithResult(std::span<const BYTE> answer, const char* text)
{
    GroupKey key;
    if (!AnswerFor(answer, key))
        return;
    if (const SPolicyGroup* group = ListedGroup(key))
        SetResult(*group, text);
    m_answered = m_answered || key == m_awaited;
}

void COneKeyCommitDlg::OnStopPolicyGroupReply(std::span<const BYTE> answer)
{
    constexpr std::size_t kDone = 8;
    // The flag is the four bytes at offset 8. An answer under 12 bytes counts as a stop accepted
    // but not finished; both cases end the wait.
    const bool done = answer.size() >= kDone + 4 && le::Get32(answer.data() + kDone) != 0;
    AnswerWithResult(answer, done ? "该组条件单已停止" : "停止该组条件单请求已提交");
}

void COneKeyCommitDlg::OnPolicyGroupStatusReply(std::span<const BYTE> answer)
{
    STavroGroupStatusItem status;
    if (!ReadTavroGroupStatusItem(answer, status))
        return;
    // A status report does not end a wait: it updates or removes the group, and the run still
    // needs the answer to its own request.
    if (SPolicyGroup* group = ListedGroup({status.groupId, status.tradeDate})) {
        if (status.deleted == 0) {
            // The listed groups are the store's: its merge is theirs.
            if (m_parts.store != nullptr)
                (void)m_parts.store->UpdateGroupStatus(answer);
        } else {
            SetResult(*group, "条件单已删除！");
            RemoveFromList(*group);
        }
    }
    Repaint();
    if (CWnd* owner = GetOwner(); owner != nullptr && owner->GetSafeHwnd() != kNullHwnd)
        (void)plat::PostMessage(owner->GetSafeHwnd(), WM_ORDERMGR_RELOAD, 0, 0);
}

void COneKeyCommitDlg::OnAddPoliciesReply(std::span<const BYTE> answer)
{
    // The wait's flag is set before the second segments are applied, yet the waiting code resumes
    // only after this handler returns, so it finds both the answer and the changed limits.
    AnswerWithResult(answer, "更新条件单完成");
    GroupKey key;
    if (AnswerFor(answer, key))
        if (SPolicyGroup* group = ListedGroup(key))
            if (ApplySecondSegments(*group))
                m_extendedChanged = true;
}

void COneKeyCommitDlg::OnRestartPolicyGroupReply(std::span<const BYTE> answer)
{
    AnswerWithResult(answer, "重启成功！");
}

void COneKeyCommitDlg::OnServerMessage(const std::string&)
{
    // The text is not used here. The flag ends the current wait and keeps the run from starting
    // another group; ShowProgress clears it for the next run.
    m_cancel = true;
}
