// Updating a submitted group whose extended fall-back limits changed: the server takes the
// change as the entry's order cancelled and the item added again.
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CSellConditionEntry.h"
#include "Business/Pentrix/ConditionalOrder/Engine/ExtendedLimitChange.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/CDlgDownloadProgress.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Interfaces/IMainApp.h"
#include "Platform/Clock.h"
#include "Platform/Wait.h"
#include "Platform/Widgets/WindowActivation.h"

#include <utility>
#include <vector>

namespace {

namespace head = policy_group_field;
namespace ext = ext_fall_back_field;
// While the group has this server status, StopExtendedFallback skips its entries.
constexpr DWORD kStopped = 30;
constexpr int kProgressEnd = 15;
constexpr int kProgressStep = 2;

}  // namespace

// Handles the extended fall-back entries one after another and stops at the first failure. Entries
// that are disabled, have no policy id or have no second segment are passed over. True means
// OnAddPoliciesReply has stored the change; with nothing to update, the result is whatever the
// flag held before.
bool CDlgSellPolicy::StopExtendedFallback()
{
    if (!IsPolicyGroupValid(m_group) || m_group->Item(0) == nullptr)
        return false;
    STradeSignalItem& item = *m_group->Item(0);
    for (int index = 0; index < item.CondCount(ESellCondition::ExtendedFallBack); ++index) {
        const CConstSellConditionEntry entry = std::as_const(item).Entry(ESellCondition::ExtendedFallBack, index);
        if (!entry.Enabled() || entry.PolicyId() == 0 || m_group->Get(head::kServerGroupStatus) == kStopped)
            continue;
        // Lowered before the request so that a reply to an earlier entry cannot end the wait for
        // this one.
        m_updateDone = false;
        if (entry.Get(ext::kSecondSegment) == 0)
            continue;
        std::string error;
        if (entry.Status().state == kExtendedEntryCancelled) {
            // Nothing left to stop: the changed item goes to the server at once.
            std::vector<STradeSignalItem> first{item};
            if (!AddPolicies(m_group->Get(head::kTradeDate), item.Get(signal_item_field::kGroupId), first, error,
                             false)) {
                ShowErrorMessage(GetSafeHwnd(), error);
                return false;
            }
            continue;
        }
        // An empty error means there was nothing to tell the investor, as when the view has gone,
        // so no message box is shown.
        if (!AwaitFallbackStop(entry.PolicyId(), error)) {
            if (!error.empty())
                ShowErrorMessage(GetSafeHwnd(), error);
            return false;
        }
    }
    return m_updateDone;
}

// Waits on the UI thread for the order to be stopped and the item added again. Messages keep
// running meanwhile, which lets OnAddPoliciesReply raise m_updateDone; only that flag makes the
// result true. The wait also ends when the view goes, the time runs out or a look reports false.
bool CDlgSellPolicy::AwaitFallbackStop(WORD policyId, std::string& error)
{
    if (m_progress == nullptr)
        return false;
    if (IMainApp* host = PentrixHost(); host != nullptr)
        plat::CenterWindow(m_progress->GetSafeHwnd(), host->GetMainHwnd());
    m_progress->SetWindowText("更新条件单");
    m_progress->ShowDownloading();
    m_progress->SetText("正在停止扩展回落条件单...");
    m_progress->SetRange(0, kProgressEnd);
    // Above the dialog without taking its keyboard, which it would leave nowhere once hidden.
    plat::ShowUnasked(CWidgetWnd::WidgetOf(m_progress.get()));
    const std::uint64_t start = plat::GetTickCount64();
    std::uint64_t lastLook = start;
    // Declared outside the loop because it is handed to each look by reference: what one look
    // records there is known to the next.
    bool added = false;
    bool done = false;
    for (;;) {
        const plat::WaitOutcome outcome =
            plat::PumpUntil([this] { return m_updateDone || !ViewAlive(); }, kFallbackLookMs, GetSafeHwnd());
        // The view gone, the group stays as the server last reported it.
        if (outcome == plat::WaitOutcome::WindowGone || !ViewAlive()) {
            // The pointer is tested again because pumping messages has let other handlers run
            // since the test at the top.
            if (m_progress != nullptr)
                m_progress->HideProgress();
            return false;
        }
        // Tested before the timeout, so a reply that arrives just at the limit still counts as
        // success.
        if (m_updateDone) {
            done = true;
            break;
        }
        const std::uint64_t now = plat::GetTickCount64();
        if (now - start >= kFallbackStopMs) {
            error = "停止扩展回落条件单请求超时";
            break;
        }
        // A wait that returned early goes round again, so looks stay at least kFallbackLookMs
        // apart. The timeout above is still tested on such rounds.
        if (now - lastLook < kFallbackLookMs)
            continue;
        lastLook = now;
        m_progressPos += kProgressStep;
        m_progress->SetPos(m_progressPos);
        m_progress->SetText("正在停止扩展回落条件单...");
        // A false result ends the wait without success; if the look gave a reason, it is in error
        // and the caller shows it.
        if (!LookAtReplacedOrder(*this, CPolicyGroupManager::GetInstance(), *m_group, policyId, added, error))
            break;
    }
    if (!error.empty())
        m_progress->SetText(error.c_str());
    m_progress->SetPos(kProgressEnd);
    m_progress->HideProgress();
    return done;
}

// An empty answer or an invalid group changes nothing and only closes the dialog. Otherwise the
// progress window is finished first, then the new second segments are taken into the group and
// stored.
void CDlgSellPolicy::OnAddPoliciesReply(std::span<const BYTE> answer)
{
    if (!answer.empty() && IsPolicyGroupValid(m_group)) {
        if (m_progress != nullptr) {
            m_progress->SetText("更新条件单完成");
            m_progress->SetPos(kProgressEnd);
            m_progress->HideProgress();
        }
        if (ApplySecondSegments(*m_group)) {
            std::string error;
            // On failure the dialog stays open and m_updateDone stays false, so a running
            // AwaitFallbackStop does not mistake the reply for success.
            if (!CPolicyGroupManager::GetInstance().ModifyPolicyGroup(*m_group, error)) {
                ShowErrorMessage(GetSafeHwnd(), error);
                return;
            }
            PostListRefresh();
            // Raised last, after the group is stored and the list refresh posted, because the
            // waiting loop takes it as proof that the update is complete.
            m_updateDone = true;
        }
        ShowTipMessage(GetSafeHwnd(), "更新条件单完成");
    }
    EndDialog(IDOK);
}
