// A submitted stock sell group whose extended fall-back limits were changed locally: the server
// takes the change as the entry's order cancelled and a second segment added; once the add is
// answered, the second segment becomes the entry's own.
#include "Business/Pentrix/ConditionalOrder/Engine/ExtendedLimitChange.h"
#include "Business/Pentrix/ConditionalOrder/Engine/IBuyItemLookups.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupChecks.h"
#include "Business/Pentrix/ConditionalOrder/Windows/COneKeyCommitDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/OneKeyRules.h"
#include "Platform/Clock.h"
#include "Platform/Wait.h"

namespace {

namespace head = policy_group_field;
namespace ext = ext_fall_back_field;
constexpr DWORD kStopped = 30;

bool Pending(const CConstSellConditionEntry& entry)
{
    return entry.Get(ext::kSecondSegment) != 0;
}

}  // namespace

COneKeyCommitDlg::ESent COneKeyCommitDlg::UpdateExtendedFallBack(SPolicyGroup& copy, SPolicyGroup& stored)
{
    if (m_parts.store == nullptr || stored.Item(0) == nullptr)
        return ESent::Refused;
    const int count = stored.Item(0)->CondCount(ESellCondition::ExtendedFallBack);
    for (int index = 0; index < count; ++index) {
        const CConstSellConditionEntry entry =
            std::as_const(*stored.Item(0)).Entry(ESellCondition::ExtendedFallBack, index);
        if (!entry.Enabled() || entry.PolicyId() == 0)
            continue;
        if (stored.Get(head::kServerGroupStatus) == kStopped) {
            if (OneKeyGroupFinished(stored)) {
                SetResult(stored, "");
                return ESent::Refused;
            }
            continue;
        }
        m_extendedChanged = false;
        if (!Pending(entry))
            continue;
        if (entry.Status().state == kExtendedEntryCancelled) {
            std::vector<STradeSignalItem> first{*copy.Item(0)};
            std::string text;
            if (!AddPolicies(copy.Get(head::kTradeDate), copy.Get(head::kGroupId), first, text, false)) {
                SetResult(stored, text);
                return ESent::Refused;
            }
            // Its answer makes the change the entry's own before the next entry is looked at.
            if (!WaitForAnswer(stored))
                return ESent::Refused;
            continue;
        }
        if (!AwaitExtendedChange(copy, stored, entry.PolicyId()))
            return ESent::Refused;
    }
    // The changes' answers came during the waits above: nothing more to wait for.
    return m_extendedChanged ? ESent::NoRequest : ESent::Refused;
}

bool COneKeyCommitDlg::AwaitExtendedChange(SPolicyGroup& copy, SPolicyGroup& stored, WORD policyId)
{
    SetResult(stored, "正在停止扩展回落条件单...");
    const std::uint64_t start = plat::GetTickCount64();
    std::uint64_t lastLook = start;
    bool added = false;
    for (;;) {
        const plat::WaitOutcome outcome =
            plat::PumpUntil([this] { return m_extendedChanged || !ViewAlive(); }, kStatusLookMs, GetSafeHwnd());
        if (outcome == plat::WaitOutcome::WindowGone || !ViewAlive())
            return false;
        if (m_extendedChanged)
            return true;
        const std::uint64_t now = plat::GetTickCount64();
        if (now - start >= kExtendedChangeMs) {
            SetResult(stored, "停止扩展回落条件单请求超时");
            return false;
        }
        if (now - lastLook < kStatusLookMs)
            continue;
        lastLook = now;
        std::string text;
        if (!LookAtReplacedOrder(*this, *m_parts.store, copy, policyId, added, text)) {
            SetResult(stored, text);
            return false;
        }
    }
}

void COneKeyCommitDlg::OnCancelPolicyReply(std::span<const BYTE> answer)
{
    // What the two flags ask for is the server's to say: cancel once more, or add the order again.
    constexpr std::size_t kPolicyIdAt = 8;
    constexpr std::size_t kCancelAgainAt = 10;
    constexpr std::size_t kAddAgainAt = 11;
    GroupKey key;
    if (!AnswerFor(answer, key) || answer.size() <= kAddAgainAt || m_parts.lookups == nullptr)
        return;
    SPolicyGroup* group = ListedGroup(key);
    if (group == nullptr)
        return;
    const DWORD submitDate = m_parts.lookups->GetSubmitTradeDate(KindOf(*group));
    std::string text;
    bool sent = true;
    if (answer[kCancelAgainAt] != 0) {
        const auto policyId = static_cast<WORD>(answer[kPolicyIdAt] | answer[kPolicyIdAt + 1] << 8);
        sent = CancelPolicy(submitDate, key.first, policyId, text, 1);
    } else if (answer[kAddAgainAt] != 0) {
        std::vector<STradeSignalItem> first{*group->Item(0)};
        sent = AddPolicies(submitDate, key.first, first, text, false);
    }
    if (!sent) {
        SetResult(*group, text);
        return;
    }
    m_answered = m_answered || key == m_awaited;
}
