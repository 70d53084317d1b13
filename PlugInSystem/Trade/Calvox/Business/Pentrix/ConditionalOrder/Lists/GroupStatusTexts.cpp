/*
 * Turns policy groups and their items into the status texts, colours and yes/no answers that lists
 * show, reading the records and changing nothing. For a group, the state is worked out first: an
 * outdated or server-deleted group counts as stopped, otherwise the server's own status is used.
 * The buy and sell text functions then turn that state into words, adding the traded result and a
 * note for partial submission. Item texts take the group state as a parameter and consult the
 * item's own server state only while the group runs. The stock list text walks the dependency
 * links between buy positions to note which add-ons follow a first position. Functions that need
 * the time or the submit date take a calendar pointer, which may be null.
 */
#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusTexts.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyNames.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// These three values are compared with the server's group status and are also returned by the
// GetShown functions, so an outdated group can be reported as stopped without a server record
// saying so.
constexpr DWORD kRunning = 10;
constexpr DWORD kStopping = 20;
constexpr DWORD kStopped = 30;
// Compared with the state byte in the status blocks of repo items and sell condition entries. The
// item-level kServerState field is compared with EServerState instead.
constexpr BYTE kCancelledState = '(';
constexpr std::size_t kTimeWindowTextChars = 11;
constexpr int kRestrictionWarningSeconds = 5 * 60;
constexpr int kFirstBrokenItem = 4;

// A group the server does not run as this client knows it: what its last submission from here met.
std::string UnsubmittedText(const SPolicyGroup& group)
{
    // The stored error is appended only when the last local submission is marked as failed and
    // left a text; an error without that mark is not shown.
    const std::string failure = group.Text(policy_group_field::kLastError);
    if (group.Get(policy_group_field::kLocalSubmission) == static_cast<BYTE>(ELocalSubmission::Failed) &&
        !failure.empty())
        return "未提交（" + failure + "）";
    return "未提交";
}

// A submitted group the server's lists have not described yet.
std::string UnknownStateText(const SPolicyGroup& group)
{
    return group.Get(policy_group_field::kLocalSubmission) == static_cast<BYTE>(ELocalSubmission::Accepted)
               ? "已提交-服务器尚未返回状态"
               : "未知状态";
}

// What an order is to trade: a buy order's quantity, else the quantity to sell.
std::int64_t ItemQuantity(const STradeSignalItem& item)
{
    return item.IsBuy() ? item.Get(buy_field::kOrderQty) : item.Get(stock_sell_field::kSellQty);
}

// The traded quantity the server reported into the order's own status block; a stock sell
// order keeps its conditions' blocks, so its server total stands for them.
std::int64_t ItemTraded(const STradeSignalItem& item)
{
    if (item.IsBuy())
        return item.BuyStatus().tradedQty;
    if (item.IsRepo())
        return item.RepoStatus().tradedQty;
    return item.Get(signal_item_field::kServerTradedQty);
}

// A dependant names its predecessor's item number in kDependPolicyId. Zero there means no
// predecessor, so the check presumes a nonzero item number.
bool HasDependant(const SPolicyGroup& group, const STradeSignalItem& item)
{
    const auto items = group.Items();
    return std::any_of(items.begin(), items.end(), [&](const STradeSignalItem& other) {
        return other.Get(signal_item_field::kDependPolicyId) == item.ItemNo();
    });
}

// Entries that are switched off or carry no positive policy id are passed over, both when looking
// for unsubmitted changes and when judging a stock group abnormal.
bool IsActiveEntry(const CConstSellConditionEntry& entry)
{
    return entry.Enabled() && entry.PolicyId() > 0;
}

// Both numbers are always passed; a pattern with a single conversion ignores the second. Patterns
// may use only unsigned conversions, and output beyond 127 bytes is cut off.
std::string Format(const char* pattern, unsigned a, unsigned b = 0)
{
    char text[128];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// Joins the names inside full-width brackets, so two names give "（首仓、2仓）". NoteOfItem relies on
// the closing bracket being the last character.
std::string PositionNote(std::initializer_list<std::string_view> names)
{
    std::string note = "（";
    bool first = true;
    for (const std::string_view name : names) {
        if (!first)
            note += "、";
        note += name;
        first = false;
    }
    return note + "）";
}

// For a first position the note names the add-ons that exist in the group; for a second position
// it names a following third one. Other positions name only themselves.
std::string NoteOfItem(const SPolicyGroup& group, const STradeSignalItem& item)
{
    const DWORD itemNo = item.Get(signal_item_field::kItemNo);
    switch (item.PositionType()) {
    case EPositionType::Unset:
    case EPositionType::First: {
        std::string note;
        DWORD second = 0;
        if (FindSecondPosition(&group, itemNo, second) && second != 0)
            note = PositionNote({"首仓", "2仓"});
        // A third position is reachable only through a second one, so this longer note replaces
        // the one set above.
        if (HasThirdPosition(&group, itemNo))
            note = PositionNote({"首仓", "2仓", "3仓"});
        // The rise add-on is looked up for the whole group, not through this item's number. An
        // existing note is extended by swapping its closing bracket: "（首仓、2仓）" becomes
        // "（首仓、2仓、上涨加仓）". The bracket takes several bytes, hence the size taken from the string.
        WORD riseAdd = 0;
        if (FindRiseAddItem(&group, riseAdd) && riseAdd != 0) {
            if (note.empty())
                note = PositionNote({"首仓", "上涨加仓"});
            else
                note.replace(note.rfind("）"), std::string("）").size(), "、上涨加仓）");
        }
        return note;
    }
    case EPositionType::Second:
        return HasThirdPosition(&group, itemNo) ? PositionNote({"2仓", "3仓"}) : PositionNote({"2仓"});
    case EPositionType::Third: return PositionNote({"3仓"});
    case EPositionType::RiseAdd: return PositionNote({"上涨加仓"});
    }
    return {};
}

SServerTime Now(const CTradeCalendar& calendar)
{
    return calendar.Clock().Now();
}

// Differences between hhmmss numbers are not seconds, so times are converted before subtracting:
// 93015 gives 9*3600 + 30*60 + 15 = 34215.
int SecondsOfDay(DWORD hhmmss)
{
    return static_cast<int>(hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100);
}

// The restriction of an extended fall-back entry as the lists show it: the edited copy while
// it waits for the server, else the one in force there.
std::pair<WORD, DWORD> ShownRestriction(const SPolicyGroup& group)
{
    using namespace ext_fall_back_field;
    // Reads the first item and its first extended fall-back entry unchecked;
    // GetExtFallbackRestrictionText calls this only after finding exactly one such entry.
    const CConstSellConditionEntry entry = group.Item(0)->Entry(ESellCondition::ExtendedFallBack, 0);
    if (FindUnsubmittedChange(&group))
        return {entry.Get(kSecondTimeKind), entry.Get(kSecondEnd)};
    return {entry.Get(kTimeKind), entry.Get(kTimeEnd)};
}

}  // namespace

// One item in any other server state makes this false. The buy group text uses it to mark a group
// that the server still reports as running as abnormal.
bool AreAllItemsCancelled(const SPolicyGroup* group)
{
    if (!IsPolicyGroupValid(group))
        return false;
    const auto items = group->Items();
    return std::all_of(items.begin(), items.end(), [](const STradeSignalItem& item) {
        return item.Get(signal_item_field::kServerState) == static_cast<DWORD>(EServerState::Cancelled);
    });
}

bool IsGroupFinished(const SPolicyGroup* group)
{
    return IsPolicyGroupValid(group) && CPolicyGroupManager::IsGroupFinished(*group);
}

// Without a valid group or a calendar the answer is false. The trade date must equal both the
// server's current date and the submit date for this kind of group, so a group of another day
// never counts as ended here.
bool HasWindowEndedToday(const SPolicyGroup* group, const CTradeCalendar* calendar)
{
    using namespace policy_group_field;
    if (!IsPolicyGroupValid(group) || calendar == nullptr)
        return false;
    const SServerTime now = Now(*calendar);
    const DWORD date = group->Get(kTradeDate);
    if (date != now.date || date != calendar->GetSubmitTradeDate(KindOf(*group)))
        return false;
    // A window text that is neither empty nor exactly 11 characters long counts as ended, whatever
    // the end time says.
    const std::size_t window = group->Text(kTimeWindowText).size();
    if (window != 0 && window != kTimeWindowTextChars)
        return true;
    // Seconds are dropped from the current time: 143059 becomes 143000. An end of 143000 is
    // therefore reached at 14:30:00, while an end of 143030 is reached only at 14:31:00.
    return group->Get(kTimeEnd) <= now.time / 100 * 100;
}

std::string GetBuyGroupStatusText(COLORREF& colour, const SPolicyGroup* group, const CTradeCalendar* calendar)
{
    using namespace policy_group_field;
    colour = kStatusBlack;
    if (!IsPolicyGroupValid(group))
        return {};
    bool someMarked = false;
    bool someUnmarked = false;
    (void)CPolicyGroupManager::GetItemOrigins(*group, someMarked, someUnmarked);
    // Without a single server-marked item there is no server state worth showing, so this comes
    // before the state switch.
    if (!someMarked) {
        colour = kStatusRed;
        return UnsubmittedText(*group);
    }
    // Used only for the stopped state. The finished check comes first, so a finished group is not
    // reported as partly traded.
    const std::string finalText = IsGroupFinished(group)          ? "执行完毕"
                                  : group->Get(kTradedAmount) > 0 ? "已停止-部分成交"
                                                                  : "已停止-未成交";
    std::string text;
    switch (GetShownBuyGroupState(group, calendar)) {
    case kRunning: text = AreAllItemsCancelled(group) ? "运行中-异常" : "运行中"; break;
    case kStopping: text = "正在停止"; break;
    case kStopped: text = finalText; break;
    default: text = UnknownStateText(*group); break;
    }
    // The partial mark is added to whatever state text was chosen, and it turns the line red even
    // while the group runs normally.
    if (someUnmarked) {
        text += "[部分提交]";
        colour = kStatusRed;
    }
    return text;
}

// A submitDate of 0 switches the date check off. An invalid group gives 0, which is none of the
// three known states and so ends in the callers' default case.
DWORD GetShownBuyGroupState(const SPolicyGroup* group, DWORD submitDate)
{
    using namespace policy_group_field;
    if (!IsPolicyGroupValid(group))
        return 0;
    if ((submitDate != 0 && group->Get(kTradeDate) < submitDate) || group->Get(kServerDeleted) != 0)
        return kStopped;
    return group->Get(kServerGroupStatus);
}

DWORD GetShownBuyGroupState(const SPolicyGroup* group, const CTradeCalendar* calendar)
{
    if (!IsPolicyGroupValid(group))
        return 0;
    return GetShownBuyGroupState(group, calendar != nullptr ? calendar->GetSubmitTradeDate(KindOf(*group)) : 0);
}

// With a quantity of 1000, traded 0 gives "-未成交", 300 "-部分成交" and 1000 "-全部成交"; 1200 gives no
// suffix. Zero is tested first, so an order with nothing traded is never called fully traded.
std::string GetTradedSuffix(const STradeSignalItem* item, std::int64_t traded)
{
    if (item == nullptr)
        return {};
    if (traded == 0)
        return "-未成交";
    // Sell items whose kind is above 1 get no partial or full suffix once something has traded.
    if (!item->IsBuy() && item->Get(signal_item_field::kItemKind) > 1)
        return {};
    const std::int64_t quantity = ItemQuantity(*item);
    if (traded < quantity)
        return "-部分成交";
    return traded == quantity ? "-全部成交" : "";
}

// groupState takes the values the GetShown functions return. It outranks the item's own state: a
// stopped or stopping group decides the text for each marked item, and an unmarked item is
// unsubmitted whatever the group does.
std::string GetItemStatusText(const SPolicyGroup* group, const STradeSignalItem* item, DWORD groupState)
{
    if (!IsPolicyGroupValid(group) || item == nullptr)
        return {};
    if (!item->IsServerMarked())
        return "未提交";
    const std::int64_t traded = ItemTraded(*item);
    const std::string suffix = GetTradedSuffix(item, traded);
    switch (groupState) {
    case kStopping: return "正在停止";
    case kStopped: return "已停止" + suffix;
    case kRunning: break;
    default: return "未知状态";
    }
    // A position that is done hands over to the next one: it no longer runs itself.
    const EPositionType position = item->PositionType();
    // Two cases count: an item of a buy group on which another item depends, and a buy item that
    // is itself an add-on. A first position without dependants is not among them and keeps its
    // server state even when fully traded.
    const bool handedOver = (group->IsBuy() && HasDependant(*group, *item)) ||
                            (item->IsBuy() && (position == EPositionType::Second || position == EPositionType::Third ||
                                               position == EPositionType::RiseAdd));
    // Must precede the server state below, which could still read as waiting or executing for such
    // an item. The traded quantity has to match exactly.
    if (traded == ItemQuantity(*item) && handedOver)
        return "已停止" + suffix;
    const DWORD state = item->Get(signal_item_field::kServerState);
    switch (static_cast<EServerState>(state)) {
    case EServerState::Cancelled: return "已取消" + suffix;
    case EServerState::Waiting: return "等待执行" + suffix;
    case EServerState::Executing: return "执行中" + suffix;
    case EServerState::Stopping: return "正在停止";
    }
    return Format("未知状态：%u\r\n", state);
}

// Only stock groups go stale by date; for other kinds only server deletion overrides the server's
// status. That is why the calendar overload asks for the stock submit date alone.
DWORD GetShownSellGroupState(const SPolicyGroup* group, DWORD stockSubmitDate)
{
    using namespace policy_group_field;
    if (!IsPolicyGroupValid(group))
        return 0;
    const bool outdated =
        KindOf(*group) == EGroupKind::Stock && stockSubmitDate != 0 && group->Get(kTradeDate) < stockSubmitDate;
    if (outdated || group->Get(kServerDeleted) != 0)
        return kStopped;
    return group->Get(kServerGroupStatus);
}

DWORD GetShownSellGroupState(const SPolicyGroup* group, const CTradeCalendar* calendar)
{
    return GetShownSellGroupState(group, calendar != nullptr ? calendar->GetSubmitTradeDate(EGroupKind::Stock) : 0);
}

// Missing input counts as outdated here, whereas HasWindowEndedToday answers false for it. The
// comparison uses the server's current date, not the next submit date.
bool IsPolicyGroupOutdated(const SPolicyGroup* group, const CTradeCalendar* calendar)
{
    return !IsPolicyGroupValid(group) || calendar == nullptr ||
           group->Get(policy_group_field::kTradeDate) < Now(*calendar).date;
}

// The entry holds the restriction in force and an edited second copy. A change is pending when the
// second segment is set and its time kind or end differs, for example kTimeEnd 100000 against
// kSecondEnd 103000. Buy groups, repo groups and groups without exactly one item never report one.
bool FindUnsubmittedChange(const SPolicyGroup* group)
{
    using namespace ext_fall_back_field;
    if (!IsPolicyGroupValid(group) || group->IsBuy() || KindOf(*group) == EGroupKind::Repo || group->ItemCount() != 1)
        return false;
    const STradeSignalItem& item = *group->Item(0);
    for (int i = 0; i < item.CondCount(ESellCondition::ExtendedFallBack); ++i) {
        const CConstSellConditionEntry entry = item.Entry(ESellCondition::ExtendedFallBack, i);
        if (IsActiveEntry(entry) && entry.Get(kSecondSegment) != 0 &&
            (entry.Get(kSecondTimeKind) != entry.Get(kTimeKind) || entry.Get(kSecondEnd) != entry.Get(kTimeEnd)))
            return true;
    }
    return false;
}

std::int64_t GetGroupTradedQuantity(const SPolicyGroup* group)
{
    return IsPolicyGroupValid(group) ? group->Get(policy_group_field::kTradedQty) : 0;
}

// Abnormal means that the status block of each item is cancelled; one item in another state is
// enough for false. An invalid group is abnormal, a group of another kind is not.
bool IsRepoGroupAbnormal(const SPolicyGroup* group)
{
    if (!IsPolicyGroupValid(group))
        return true;
    if (KindOf(*group) != EGroupKind::Repo)
        return false;
    const auto items = group->Items();
    return std::all_of(items.begin(), items.end(),
                       [](const STradeSignalItem& item) { return item.RepoStatus().state == kCancelledState; });
}

// A single active entry that is not cancelled makes the group normal. A group with no active entry
// at all is therefore abnormal, as is one without exactly one item.
bool IsStockGroupAbnormal(const SPolicyGroup* group)
{
    if (!IsPolicyGroupValid(group))
        return true;
    if (KindOf(*group) == EGroupKind::Repo)
        return false;
    if (group->ItemCount() != 1)
        return true;
    const STradeSignalItem& item = *group->Item(0);
    for (int number = 1; number <= kSellConditionKinds; ++number) {
        // The result is dereferenced unchecked, so each number from 1 to kSellConditionKinds must
        // map to a condition.
        const ESellCondition condition = *SellConditionFromNumber(number);
        for (int i = 0; i < item.CondCount(condition); ++i) {
            const CConstSellConditionEntry entry = item.Entry(condition, i);
            if (IsActiveEntry(entry) && entry.Status().state != kCancelledState)
                return false;
        }
    }
    return true;
}

// An invalid group yields the unknown-state text in black, where the buy version yields an empty
// text. The first item alone decides whether the group counts as submitted.
std::string GetSellGroupStatusText(const SPolicyGroup* group, COLORREF& colour, bool showPartial,
                                   const CTradeCalendar* calendar)
{
    using namespace policy_group_field;
    colour = kStatusBlack;
    std::string text = "未知状态";
    if (!IsPolicyGroupValid(group))
        return text;
    const EGroupKind kind = KindOf(*group);
    if (kind == EGroupKind::Stock && group->ItemCount() != 1) {
        colour = kStatusRed;
        return text;
    }
    if (!group->Item(0)->IsServerMarked()) {
        colour = kStatusRed;
        return UnsubmittedText(*group);
    }
    const std::int64_t traded = GetGroupTradedQuantity(group);
    // The group's traded total is measured against the first item's quantity.
    const std::string finalText = traded == ItemQuantity(*group->Item(0)) ? "执行完毕"
                                  : traded > 0                            ? "已停止-部分成交"
                                                                          : "已停止-未成交";
    switch (GetShownSellGroupState(group, calendar)) {
    case kRunning: {
        const bool abnormal = (kind == EGroupKind::Stock && IsStockGroupAbnormal(group)) ||
                              (kind == EGroupKind::Repo && IsRepoGroupAbnormal(group));
        text = abnormal ? "运行中-异常" : "运行中";
        break;
    }
    case kStopping: text = "正在停止"; break;
    case kStopped: text = finalText; break;
    default:
        text = UnknownStateText(*group);
        colour = kStatusRed;
        break;
    }
    bool someMarked = false;
    bool someUnmarked = false;
    (void)CPolicyGroupManager::GetItemOrigins(*group, someMarked, someUnmarked);
    // Besides a mix of marked and unmarked items, an edited restriction the server does not have
    // yet counts as partial. Unlike in the buy text, the colour stays as it was.
    if (showPartial && (FindUnsubmittedChange(group) || (someMarked && someUnmarked)))
        text += "[部分提交]";
    return text;
}

std::string GetExtFallbackRestrictionText(const SPolicyGroup* group, COLORREF& colour, const CTradeCalendar* calendar)
{
    using ext_fall_back_field::ETimeKind;
    colour = kStatusBlack;
    if (!IsPolicyGroupValid(group))
        return {};
    if (KindOf(*group) == EGroupKind::Repo)
        return "无";
    // Exactly one entry is required because ShownRestriction reads entry 0 directly.
    if (group->Item(0)->RawCondCount(ESellCondition::ExtendedFallBack) != 1)
        return "未设置";
    const auto [mode, time] = ShownRestriction(*group);
    if (mode == static_cast<WORD>(ETimeKind::WholeDay))
        return "设置并启用";
    std::string text;
    // The hour and minute are cut out of hhmmss: 93000 gives 93000/10000 = 9 and 930 % 100 = 30,
    // shown as "9:30".
    if (mode == static_cast<WORD>(ETimeKind::DisabledBefore))
        text = Format("设置，（%u:%02u 前）禁用", time / 10000, time / 100 % 100);
    else if (mode == static_cast<WORD>(ETimeKind::NotDisabledBefore))
        text = Format("设置，（%u:%02u 前）不禁用", time / 10000, time / 100 % 100);
    if (calendar != nullptr) {
        // With an end of 100000 and a current time of 95600, 36000 - 35760 leaves 240 seconds,
        // within the 300 second warning, so the text is red. Once the end has passed it is grey;
        // at the exact second it stays black.
        const int left = SecondsOfDay(time) - SecondsOfDay(Now(*calendar).time);
        if (left < 0)
            colour = kStatusGrey;
        else if (left > 0 && left <= kRestrictionWarningSeconds)
            colour = kStatusRed;
    }
    return text;
}

std::string GetGroupStockListText(const SPolicyGroup* group, bool breakLines, bool submittedOnly)
{
    if (!IsPolicyGroupValid(group))
        return {};
    std::string text;
    int listed = 0;
    for (const STradeSignalItem& item : group->Items()) {
        // Items that depend on another are not listed themselves; second and third positions
        // appear in the note NoteOfItem adds to their first position.
        if (item.Get(signal_item_field::kDependPolicyId) != 0 || (submittedOnly && !item.IsServerMarked()))
            continue;
        // The counter advances only when breaking is on. Three entries share the first line, and
        // each one from the fourth on is preceded by a break.
        if (breakLines && ++listed >= kFirstBrokenItem)
            text += "\r\n";
        if (!text.empty())
            text += "/";
        text += item.Text(signal_item_field::kStockCode) + " " + item.Text(signal_item_field::kStockName);
        text += NoteOfItem(*group, item);
    }
    return text;
}

bool HasAddOnPosition(const SPolicyGroup* group)
{
    if (!IsPolicyGroupValid(group))
        return false;
    const auto items = group->Items();
    return std::any_of(items.begin(), items.end(), [](const STradeSignalItem& item) {
        const EPositionType position = item.PositionType();
        return position == EPositionType::Second || position == EPositionType::Third ||
               position == EPositionType::RiseAdd;
    });
}

std::string GetAddOnPositionText(const SPolicyGroup* group, int positionType)
{
    return HasAddOnPosition(group) ? std::string(GetBuyPositionTypeName(positionType)) : "---";
}

// The first match wins. number becomes 0 when a valid buy group has no match but stays untouched
// for an invalid or non-buy group, so callers should initialise it.
bool FindSecondPosition(const SPolicyGroup* group, DWORD itemNo, DWORD& number)
{
    if (!IsPolicyGroupValid(group) || !group->IsBuy())
        return false;
    for (const STradeSignalItem& item : group->Items()) {
        if (item.Get(signal_item_field::kDependPolicyId) == itemNo && item.PositionType() == EPositionType::Second) {
            number = item.Get(signal_item_field::kItemNo);
            return true;
        }
    }
    number = 0;
    return false;
}

// Follows the links from either end of the chain. If item 2 is the second position depending on 1,
// and item 3 the third depending on 2, asking for 1 finds 2, asks again for 2 and finds 3.
bool HasThirdPosition(const SPolicyGroup* group, DWORD itemNo)
{
    if (!IsPolicyGroupValid(group) || !group->IsBuy())
        return false;
    const auto items = group->Items();
    const auto found = std::find_if(items.begin(), items.end(), [itemNo](const STradeSignalItem& item) {
        return item.Get(signal_item_field::kItemNo) == itemNo;
    });
    if (found == items.end())
        return false;
    switch (found->PositionType()) {
    case EPositionType::Unset:
    case EPositionType::First: {
        DWORD second = 0;
        // The comparison with itemNo stops an item that names itself as predecessor from recursing
        // without end.
        return FindSecondPosition(group, itemNo, second) && second != 0 && second != itemNo &&
               HasThirdPosition(group, second);
    }
    case EPositionType::Second:
        return std::any_of(items.begin(), items.end(), [itemNo](const STradeSignalItem& item) {
            return item.Get(signal_item_field::kDependPolicyId) == itemNo &&
                   item.PositionType() == EPositionType::Third;
        });
    default: return false;
    }
}
