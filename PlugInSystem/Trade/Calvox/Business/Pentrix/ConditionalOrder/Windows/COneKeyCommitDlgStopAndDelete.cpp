// Stop and delete: the running groups are stopped, then, once the server shows them stopped,
// deleted on the server, then, once it shows them deleted, removed or withdrawn locally. Each
// step waits for the server's state through the manager's reloads.
#include "Business/Pentrix/ConditionalOrder/Engine/IBuyItemLookups.h"
#include "Business/Pentrix/ConditionalOrder/Lists/IPolicyManagerHost.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupChecks.h"
#include "Business/Pentrix/ConditionalOrder/Windows/COneKeyCommitDlg.h"
#include "Common/Controls/CProcessDlg.h"
#include "Common/Controls/DialogPlacement.h"
#include "Platform/Clock.h"

#include <QPushButton>

#include <algorithm>

namespace {

namespace head = policy_group_field;
constexpr DWORD kGroupRunning = 10;
constexpr DWORD kGroupStopped = 30;

}  // namespace

// Called before a run to note which stored buy groups the last step may touch locally. A key is
// added when its group is valid, belongs to the current submit date of its kind and can still be
// submitted. It only adds: CleanUp empties the set.
void COneKeyCommitDlg::FillCleanUpSet()
{
    if (m_parts.store == nullptr || m_parts.lookups == nullptr)
        return;
    for (const SPolicyGroup* group : m_parts.store->Groups())
        if (IsPolicyGroupValid(group) &&
            group->Get(head::kTradeDate) == m_parts.lookups->GetSubmitTradeDate(KindOf(*group)) &&
            m_parts.store->IsBuyGroupSubmittable(*group))
            m_cleanUp[KeyOf(*group)] = true;
}

// Clearing m_phaseStart also switches off the time limit in StopAndDeletePass, which takes 0 as no
// limit.
void COneKeyCommitDlg::GoIdle()
{
    m_phase = EPhase::Idle;
    m_phaseStart = 0;
    if (m_progress != nullptr)
        m_progress->ShowWindow(SW_HIDE);
}

// Carries out one phase and returns; CheckStopAndDeletePhase calls it again once the server has
// caught up. Idle becomes Stopping, Stopped becomes Deleting and Deleted becomes CleaningUp on
// entry. m_running is put back to its earlier value, not to false, so a nested call does not end
// the outer one's mark.
void COneKeyCommitDlg::RunStopAndDelete()
{
    const bool wasRunning = m_running;
    m_running = true;
    if (m_phase == EPhase::Idle) {
        const SOneKeyModeTexts& texts = OneKeyModeTexts(EOneKeyMode::StopAndDelete);
        if (m_list.empty() || TickedCount() == 0) {
            GoIdle();
            m_running = wasRunning;
            return Tip(m_list.empty() ? texts.empty : texts.noneTicked);
        }
        m_phase = EPhase::Stopping;
        // Set once on leaving Idle, so the time limit covers stopping, deleting and the waits
        // between them together.
        m_phaseStart = plat::GetTickCount64();
    }
    if (m_phase == EPhase::Stopped)
        m_phase = EPhase::Deleting;
    else if (m_phase == EPhase::Deleted)
        m_phase = EPhase::CleaningUp;
    if (m_phase == EPhase::CleaningUp) {
        CleanUp();
        m_running = wasRunning;
        // The reloads the clean-up asked for came while it ran; one more ends the machine.
        if (!m_gone)
            AfterRunRefresh();
        return;
    }
    if (m_phase == EPhase::Stopping) {
        if (m_progress == nullptr) {
            GoIdle();
            m_running = wasRunning;
            return Tip("进度条窗体指针为空！");
        }
        m_confirm->setEnabled(false);
        // The range holds three steps per ticked group and is capped before narrowing to short: 4
        // groups give 12, while 11000 would give 33000 and are cut to 32767. The counter is reset
        // for stopping only, so deleting counts on from there.
        m_progress->SetRange(0, static_cast<short>(std::min<std::size_t>(3 * TickedCount(), 0x7FFF)));
        m_progress->ShowWindow(SW_SHOW);
        CentreDialog(m_progress->GetWidget(), GetWidget());
        m_phaseCounter = 0;
    }
    m_cancel = false;
    const bool visitedAll = StopAndDeletePass();
    m_running = wasRunning;
    if (m_gone)
        return;
    // A pass that ended early does not advance the phase, so the check that follows cannot take
    // unvisited groups for finished ones.
    if (visitedAll && m_phase == EPhase::Stopping)
        m_phase = EPhase::Stopped;
    else if (visitedAll && m_phase == EPhase::Deleting)
        m_phase = EPhase::Deleted;
    AfterRunRefresh();
}

// Sends the stop or delete requests one group at a time, waiting for each answer. False means that
// the pass ended before the last group, through a cancel, the time limit, a failed request, a
// closed dialog or a hidden progress window.
bool COneKeyCommitDlg::StopAndDeletePass()
{
    // The loop walks a copy of the pointers, so rebuilding m_list while an answer is awaited does
    // not disturb the iteration. The groups themselves are not copied.
    const std::vector<SPolicyGroup*> groups = m_list;
    for (SPolicyGroup* group : groups) {
        if (m_cancel)
            return false;
        const std::uint64_t allowed = m_ticked.size() * kStopAndDeleteMsPerGroup;
        if (m_phaseStart != 0 && m_progress != nullptr && plat::GetTickCount64() - m_phaseStart > allowed) {
            GoIdle();
            m_progress->SetProgress("停止且删除条件单请求超时，请重试！", m_phaseCounter);
            return false;
        }
        if (!IsTicked(*group))
            continue;
        Step(*group, EOneKeyStep::StoppingAndDeleting, m_phaseCounter);
        const DWORD status = group->Get(head::kServerGroupStatus);
        // A group that is not running needs no stop request, yet it still reaches the counter
        // below, which keeps the progress in step with the ticked groups.
        if (m_phase == EPhase::Stopping && status == kGroupRunning) {
            if (!StopGroup(*group, false) || !WaitForAnswer(*group))
                return false;
        } else if (m_phase == EPhase::Deleting) {
            // Only a cleanly stopped group is deleted. One that is neither stopped nor free of
            // items restored from the server ends the pass; others are passed over.
            if (OneKeyStoppedClean(*group)) {
                if (!StopGroup(*group, true) || !WaitForAnswer(*group))
                    return false;
            } else if (status != kGroupStopped && CPolicyGroupManager::HasServerRestoredItem(*group)) {
                return false;
            }
        }
        if (m_gone || !m_progress->IsWindowVisible())
            return false;
        Step(*group, EOneKeyStep::StoppedAndDeleted, m_phaseCounter);
        ++m_phaseCounter;
    }
    return true;
}

// Decides after a reload whether the server has caught up with the current phase. If not, the
// timer is set for another look; otherwise the next phase starts or the dialog ends. Idle,
// Stopping and Deleting have nothing to wait for here.
void COneKeyCommitDlg::CheckStopAndDeletePhase()
{
    BuildList();
    const auto any = [this](auto test) { return std::ranges::any_of(m_list, test); };
    bool wait = false;
    if (m_phase == EPhase::Stopped)
        wait = any([](const SPolicyGroup* g) {
            return g->Get(head::kServerGroupStatus) != kGroupStopped && CPolicyGroupManager::HasServerRestoredItem(*g);
        });
    else if (m_phase == EPhase::Deleted)
        wait = any([](const SPolicyGroup* g) {
            return g->Get(head::kServerDeleted) == 0 && CPolicyGroupManager::HasServerRestoredItem(*g);
        });
    else if (m_phase == EPhase::CleaningUp)
        wait = !m_list.empty();
    else
        return;
    if (wait) {
        SetTimer(kRefreshTimer, kPhaseRecheckMs);
        return;
    }
    if (m_phase != EPhase::CleaningUp)
        return RunStopAndDelete();
    // Going idle first makes a further check during the tip or the reload return without doing
    // anything.
    GoIdle();
    Tip("延长买入信号失效时间前导入的非日线条件单已被删除，延长后需重新导入。");
    if (m_parts.host != nullptr)
        m_parts.host->ReloadPolicyLists();
    // The list was empty when checked above; it is looked at again because the tip and the reload
    // came in between.
    EndDialog(m_list.empty() ? IDOK : IDCANCEL);
}

void COneKeyCommitDlg::CleanUp()
{
    m_cancel = false;
    if (m_parts.store == nullptr || m_parts.lookups == nullptr) {
        m_cleanUp.clear();
        return;
    }
    for (const auto& [key, value] : m_cleanUp) {
        if (!value)
            continue;
        for (const SPolicyGroup* stored : m_parts.store->Groups()) {
            // The store hands out its groups for the windows to change.
            auto* group = const_cast<SPolicyGroup*>(stored);
            if (!IsPolicyGroupValid(group) || !group->IsBuy() || KeyOf(*group) != key ||
                group->Get(head::kDeleted) != 0)
                continue;
            // A group is touched locally only if the server has deleted it, it is stopped clean,
            // or it holds no item restored from the server.
            if (!(group->Get(head::kServerDeleted) != 0 || OneKeyStoppedClean(*group) ||
                  !CPolicyGroupManager::HasServerRestoredItem(*group)))
                continue;
            // Withdrawal is for groups locked against changes, without server items, not known as
            // deleted on the server and dated for the current submission. The rest are simply
            // removed from the list; a missing host counts as not knowing of a deletion.
            const bool withdraw = group->Get(head::kDenyModify) == 1 &&
                                  !CPolicyGroupManager::HasServerRestoredItem(*group) &&
                                  (m_parts.host == nullptr || !m_parts.host->IsImportedGroupDeletedOnServer(*group)) &&
                                  group->Get(head::kTradeDate) == m_parts.lookups->GetSubmitTradeDate(KindOf(*group));
            if (!withdraw) {
                RemoveFromList(*group);
                continue;
            }
            // A refused withdrawal ends the clean-up; one that is not answered leaves the group.
            const EWithdraw result = WithdrawImported(*group);
            if (m_gone)
                return;
            if (result == EWithdraw::Refused) {
                // Clearing destroys the entry that key and value refer to, so the return has to
                // follow at once.
                m_cleanUp.clear();
                return;
            }
        }
    }
    m_cleanUp.clear();
}
