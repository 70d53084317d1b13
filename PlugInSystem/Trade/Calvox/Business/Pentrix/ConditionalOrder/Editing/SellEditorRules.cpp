/*
 * Derives the sell-condition editor's texts, prices and yes/no answers from its arguments alone,
 * keeping no state between calls. The mode number drives the title and the predicates. The
 * execution text starts from the group's server status, consults the entry's status bytes where
 * that status leaves the matter open, and adds a suffix that compares the traded quantity with the
 * item's sell quantity.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorRules.h"

#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Common/Utility/LittleEndian.h"

#include <cstdio>

namespace {

constexpr std::size_t kStateAt = 1;
constexpr std::size_t kTradedAt = 4;

const char* ModeText(int mode)
{
    switch (mode) {
    case sell_editor_mode::kAdd: return "添加条件单";
    case sell_editor_mode::kModify:
    case sell_editor_mode::kModifySubmitted: return "修改条件单";
    case sell_editor_mode::kView:
    case sell_editor_mode::kViewLocked: return "查看条件单";
    case sell_editor_mode::kConfirmSubmit: return "提交条件单";
    default: return "";
    }
}

// "-部分成交" and its kin; empty for a buy-marked item, whose fills are told elsewhere.
std::string FillText(const STradeSignalItem& item, std::int64_t traded)
{
    if (item.Get(signal_item_field::kIsBuy) != 0)
        return {};
    const std::int64_t ordered = item.Get(stock_sell_field::kSellQty);
    // Zero is tested first, so an ordered quantity of 0 without fills reads as unfilled, not as
    // completely filled.
    if (traded == 0)
        return "-未成交";
    if (traded < ordered)
        return "-部分成交";
    if (traded == ordered)
        return "-全部成交";
    return {};
}

}  // namespace

std::string SellEditorTitle(int mode, const SPolicyGroup* group)
{
    std::string title = ModeText(mode);
    if (!IsPolicyGroupValid(group))
        return title;
    const std::optional<int> number = group->GroupNo();
    if (!number)
        return title + "（组号：无）";
    // In UTF-8 the fixed characters take 15 bytes, so even an 11-character number fits with its
    // terminator.
    char text[48];
    std::snprintf(text, sizeof text, "（组号：%d）", *number);
    return title + text;
}

bool IsSellSectionActive(int mode, int sectionStep, int currentStep)
{
    // kModifySubmitted activates no section, although SellModeTracksChanges accepts it.
    if (mode != sell_editor_mode::kAdd && mode != sell_editor_mode::kModify)
        return false;
    const auto later = [](int step) {
        return step == sell_editor_step::kQuoteMode || step == sell_editor_step::kConditions;
    };
    return sectionStep == currentStep || (later(sectionStep) && later(currentStep));
}

bool SellModeTracksChanges(int mode)
{
    return mode == sell_editor_mode::kAdd || mode == sell_editor_mode::kModify ||
           mode == sell_editor_mode::kModifySubmitted;
}

bool IsSellViewOnlyMode(int mode)
{
    return mode == sell_editor_mode::kView || mode == sell_editor_mode::kViewLocked;
}

std::int64_t ScaledCentPrice(double value)
{
    const float price = static_cast<float>(value);
    // Written as a negated comparison so that NaN also gives 0.
    if (!(price > 0.0f))
        return 0;
    const auto scaled = static_cast<std::int64_t>(price * 10000.0f);
    // Adding 50 before the integer division rounds half a cent up: 123449 becomes 123400, 123456
    // becomes 123500.
    return (scaled + 50) / 100 * 100;
}

std::string SellExecutionStateText(bool show, std::span<const BYTE> status, const SPolicyGroup& group,
                                   std::optional<DWORD> submitTradeDate)
{
    if (!show)
        return {};
    const STradeSignalItem* item = group.Item(0);
    // Without a server-marked first item neither the status block nor the group status is looked
    // at.
    if (item == nullptr || !item->IsServerMarked())
        return "未提交";
    const char state = status.size() > kStateAt ? static_cast<char>(status[kStateAt]) : '\0';
    // The quantity needs 12 bytes in the block; a shorter block counts as nothing traded.
    const std::int64_t traded =
        status.size() >= kTradedAt + 8 ? static_cast<std::int64_t>(le::Get64(status.data() + kTradedAt)) : 0;
    const std::string fill = FillText(*item, traded);
    std::string text;
    switch (group.Get(policy_group_field::kServerGroupStatus)) {
    case 20: text = "正在停止"; break;
    case 30: text = "已停止" + fill; break;
    case 10:
        // Only group status 10 lets the entry's own state decide. A block too short to hold the
        // state gives '\0', which ends in the unknown text.
        switch (state) {
        case '(': text = "已取消" + fill; break;
        case '2': text = "等待执行" + fill; break;
        case '<': text = "执行中" + fill; break;
        case 'F': text = "正在停止"; break;
        default: text = "未知状态"; break;
        }
        break;
    default: text = "未知状态"; break;
    }
    // A group left over from an earlier trade date is no longer run by the server.
    if (submitTradeDate && group.Get(policy_group_field::kTradeDate) < *submitTradeDate)
        text = "已停止" + fill;
    return text;
}

std::vector<std::string> EffectiveMinutes(int hour)
{
    std::vector<std::string> minutes;
    // Hours are not checked: any value other than 9 and 15 yields all sixty minutes.
    const int first = hour == 9 ? 30 : 0;
    const int last = hour == 15 ? 0 : 59;
    for (int minute = first; minute <= last; ++minute) {
        char text[8];
        std::snprintf(text, sizeof text, "%02d", minute);
        minutes.emplace_back(text);
    }
    return minutes;
}
