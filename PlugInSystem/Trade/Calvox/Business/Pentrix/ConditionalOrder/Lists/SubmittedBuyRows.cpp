/*
 * Decides which stored buy groups the submitted list shows, how they order per column, what their
 * cells, tips and questions say, and why a restart is refused. Nothing is kept between calls:
 * dates, calendar and server records arrive through the source structs and the lookups. Sorting
 * and drawing are separate paths over the same columns, so a column can order by something other
 * than its shown text. Both paths share StatusText for the status wording and RemarkText for the
 * remark, so a change to either moves rows as well as texts.
 */
#include "Business/Pentrix/ConditionalOrder/Lists/SubmittedBuyRows.h"

#include "Business/Pentrix/ConditionalOrder/Engine/PolicyNames.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupGridSort.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusTexts.h"
#include "Common/Controls/WindowHelpers.h"
#include "Platform/AsciiCase.h"

#include <algorithm>

namespace submitted_buy {

namespace {

namespace head = policy_group_field;

// Remarks compare on at most this many bytes; two that differ only further on count as equal. The
// cut may split a multibyte character, which does no harm to an ordering key that is not shown.
constexpr std::size_t kRemarkSortBytes = 300;

// Needs only operator<, so one template serves the integers and SStamp; when neither value is less
// the result is 0.
template <class T> int Order(const T& a, const T& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

int CompareNoCase(const std::string& a, const std::string& b)
{
    return plat::LessNoCase(a, b) ? -1 : plat::LessNoCase(b, a) ? 1 : 0;
}

// Turns the number -1 into 4294967295, so in ascending order such groups come after the numbered
// ones instead of before them.
std::uint32_t Unsigned(std::int32_t value)
{
    return static_cast<std::uint32_t>(value);
}

// A group without items gives the empty code, which sorts ahead of real codes in ascending order.
std::string FirstCode(const SPolicyGroup& group)
{
    return group.ItemCount() > 0 ? group.Item(0)->Text(signal_item_field::kStockCode) : std::string();
}

std::string StatusText(const SPolicyGroup& group, COLORREF& colour, const CTradeCalendar* calendar)
{
    return GetBuyGroupStatusText(colour, &group, calendar);
}

// The member order is the sort order: the defaulted comparison looks at date first and at time
// only when the dates are equal.
struct SStamp {
    DWORD date = 0;
    DWORD time = 0;
    auto operator<=>(const SStamp&) const = default;
};

// The server's creation date and time of the group; nothing without its record.
std::optional<SStamp> ServerStamp(const SPolicyGroup& group, const SCellSource& source)
{
    // Calling an empty std::function throws, so a source without a lookup is treated like a group
    // without a record.
    if (!source.serverGroup)
        return std::nullopt;
    const auto record = source.serverGroup(group.Get(head::kGroupId));
    if (!record)
        return std::nullopt;
    return SStamp{record->group.createDate, record->group.createTime};
}

// Outside history the server's creation stamp wins; in history, or without a record, the group's
// own submit date and time are shown.
SStamp ShownStamp(const SPolicyGroup& group, const SCellSource& source)
{
    if (!source.history)
        if (const auto stamp = ServerStamp(group, source))
            return *stamp;
    return {group.Get(head::kSubmitDate), group.Get(head::kSubmitTime)};
}

// Takes times as hhmmss and drops the seconds: 93000 / 10000 is 9 and 93000 / 100 % 100 is 30,
// printed as 09:30.
std::string PriceTimes(const char* format, DWORD begin, DWORD end)
{
    return FormatText(format, begin / 10000, begin / 100 % 100, end / 10000, end / 100 % 100);
}

// The parameter does not hide the namespace alias of the same name, because a name before :: is
// looked up among namespaces and types only.
std::string Question(const char* head, const SPolicyGroup& group)
{
    return head + FormatText("占用资金：%.2f \r\n      股票：", group.Get(head::kOccupiedFunds)) +
           GetGroupStockListText(&group, true, true);
}

// Gives the ascending order only; CompareGroups applies the direction, so nothing in here may
// depend on it.
int CompareSameDirection(const SPolicyGroup& a, const SPolicyGroup& b, int column, const SCellSource& source)
{
    const auto number = [&] { return Order(Unsigned(a.Get(head::kGroupNo)), Unsigned(b.Get(head::kGroupNo))); };
    switch (column) {
    case kGroupNoCol: return number();
    case kFundsCol:
        // Traded quantity, then occupied funds, each as a number.
        if (const int traded = Order(a.Get(head::kTradedQty), b.Get(head::kTradedQty)); traded != 0)
            return traded;
        return Order(a.Get(head::kOccupiedFunds), b.Get(head::kOccupiedFunds));
    // Groups with the same status text order by the start of their window, then its end, then
    // their number.
    case kStatusCol: {
        COLORREF ignored = 0;
        if (const int text =
                CompareNoCase(StatusText(a, ignored, source.calendar), StatusText(b, ignored, source.calendar));
            text != 0)
            return text;
        if (const int begin = Order(a.Get(head::kTimeBegin), b.Get(head::kTimeBegin)); begin != 0)
            return begin;
        if (const int end = Order(a.Get(head::kTimeEnd), b.Get(head::kTimeEnd)); end != 0)
            return end;
        return number();
    }
    case kSecurityCol: return CompareNoCase(FirstCode(a), FirstCode(b));
    case kTradeDateCol: return Order(a.Get(head::kTradeDate), b.Get(head::kTradeDate));
    case kSubmitTimeCol:
        // A group without a server record compares as date 0, time 0, and so comes first in
        // ascending order.
        return Order(ServerStamp(a, source).value_or(SStamp{}), ServerStamp(b, source).value_or(SStamp{}));
    case kRemarkCol:
        return CompareNoCase(RemarkText(a).substr(0, kRemarkSortBytes), RemarkText(b).substr(0, kRemarkSortBytes));
    default: return 0;
    }
}

}  // namespace

bool IsListed(const SPolicyGroup& group, const SListSource& source)
{
    if (!IsPolicyGroupValid(&group) || !group.IsBuy() || group.Get(head::kServerDeleted) != 0 ||
        group.Get(head::kDeleted) != 0 || !group.Item(0)->IsServerMarked())
        return false;
    // Period 4 accepts every signal type; any other value must equal the group's own.
    if (source.filter.period != 4 && group.Get(head::kSignalType) != source.filter.period)
        return false;
    std::string ignored;
    if (source.abnormalOnly && !CPolicyGroupManager::GetAbnormalStopText(&group, ignored))
        return false;
    const DWORD date = group.Get(head::kTradeDate);
    // In history the trade date alone decides, and neither the submit date nor the server's record
    // is consulted.
    if (source.filter.history)
        return date == source.filter.historyDate;
    const DWORD submit = source.lookups != nullptr
                             ? source.lookups->GetSubmitTradeDate(static_cast<EGroupKind>(group.Get(head::kGroupKind)))
                             : 0;
    // Any one of the four dates is enough.
    if (date != source.orderDate && date != submit && date != source.currentTradeDate && date != source.today)
        return false;
    // The record is required here: without a lookup, or without a record for the id, the group is
    // left out.
    const auto record = source.serverGroup ? source.serverGroup(group.Get(head::kGroupId)) : std::nullopt;
    return record.has_value() && record->status.deleted == 0;
}

int CompareGroups(const SPolicyGroup* a, const SPolicyGroup* b, int column, bool ascending, const SCellSource& source)
{
    // Null groups are settled before the direction is applied, so they stay at the end in both
    // ascending and descending order.
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : a == nullptr ? 1 : -1;
    return InDirection(CompareSameDirection(*a, *b, column, source), ascending);
}

std::string CellText(const SPolicyGroup& group, int column, COLORREF& colour, const SCellSource& source)
{
    colour = 0;
    switch (column) {
    case kGroupNoCol: return FormatText("%d", group.Get(head::kGroupNo));
    case kFundsCol:
        // The traded amount counts in units of 0.0001. Adding 5 first lifts a value that ends on
        // half a hundredth: 123450 becomes 12.3455 and prints as 12.35, whereas 12.345 has no
        // exact binary form and could round either way.
        return FormatText("%.2f/%.2f", group.Get(head::kOccupiedFunds),
                          static_cast<double>(group.Get(head::kTradedAmount) + 5) * 0.0001);
    case kStatusCol: {
        COLORREF status = 0;
        std::string text = StatusText(group, status, source.calendar) +
                           PriceTimes("(%02u:%02u-%02u:%02u)", group.Get(head::kTimeBegin), group.Get(head::kTimeEnd));
        // Only red reaches the cell; any other status colour is dropped and the cell keeps 0.
        if (status == kStatusRed)
            colour = kStatusRed;
        return text;
    }
    case kSecurityCol: return GetGroupStockListText(&group, false, true);
    case kTradeDateCol: {
        const DWORD date = group.Get(head::kTradeDate);
        // Splits a yyyymmdd date: 20240305 gives 2024/03/05.
        return FormatText("%u/%02u/%02u", date / 10000, date / 100 % 100, date % 100);
    }
    case kSubmitTimeCol: {
        const SStamp stamp = ShownStamp(group, source);
        return FormatText("%02u/%02u %02u:%02u:%02u", stamp.date / 100 % 100, stamp.date % 100, stamp.time / 10000,
                          stamp.time / 100 % 100, stamp.time % 100);
    }
    case kRemarkCol: return RemarkText(group);
    default: return {};
    }
}

// Only -1 and numbers above 9999 count as no number; 0 passes as a number.
bool HasNoNumber(const SPolicyGroup& group)
{
    const std::int32_t number = group.Get(head::kGroupNo);
    return number == -1 || number > 9999;
}

std::string NumberText(const SPolicyGroup& group)
{
    return HasNoNumber(group) ? std::string("无组号") : FormatText("%d", group.Get(head::kGroupNo));
}

std::string NumberTip(const SPolicyGroup& group, const std::string& note)
{
    std::string abnormal;
    (void)CPolicyGroupManager::GetAbnormalStopText(&group, abnormal);
    std::string tip;
    // The order here is the order of the tip's lines. Empty parts are skipped, so no blank line
    // appears and a group with no reason gets an empty tip.
    for (const std::string& part :
         {HasNoNumber(group) ? std::string("没有与其对应的预备条件单。") : std::string(), note, abnormal}) {
        if (part.empty())
            continue;
        if (!tip.empty())
            tip += "\r\n";
        tip += part;
    }
    return tip;
}

// Joins the group's own last error, its last stop time and one entry per item that failed and is
// not fully traded. An invalid or finished group has no remark.
std::string RemarkText(const SPolicyGroup& group)
{
    if (!IsPolicyGroupValid(&group) || IsGroupFinished(&group))
        return {};
    std::string text;
    if (const std::string error = group.Text(head::kLastError); !error.empty()) {
        // The error time carries milliseconds: 93015250 / 1000 is 93015, shown as 09:30:15. The
        // stop time below is already hhmmss and is not divided.
        const DWORD at = group.Get(head::kLastErrorTime) / 1000;
        text = "条件单：" + error +
               FormatText("（%02u:%02u:%02u），失败次数：%d，", at / 10000, at / 100 % 100, at % 100,
                          static_cast<int>(group.Get(head::kFailCount)));
    }
    if (const DWORD stop = group.Get(head::kLastStopTime); stop != 0)
        text += FormatText("上次停止时间（%02u:%02u:%02u）", stop / 10000, stop / 100 % 100, stop % 100);
    const bool addOn = HasAddOnPosition(&group);
    for (const STradeSignalItem& item : group.Items()) {
        const SPolicyStatus status = item.BuyStatus();
        const std::int64_t qty = item.Get(buy_field::kOrderQty);
        const std::int64_t amount = item.Get(buy_field::kOrderAmount);
        // An item is done when its ordered quantity or its ordered amount is met exactly. The
        // tests above zero keep an order field of 0 with nothing traded from counting as done.
        const bool allTraded = (qty == status.tradedQty && qty > 0) || (amount == status.tradedAmount && amount > 0);
        if (allTraded || status.lastError.empty())
            continue;
        std::string note;
        const std::string_view name = GetBuyPositionTypeName(item.Get(signal_item_field::kPositionType));
        // The position type is named only in groups with an add-on position, and a type whose name
        // is the placeholder "---" stays unnamed.
        if (addOn && name != "---")
            note = "（" + std::string(name) + "）";
        const DWORD at = status.lastErrorTime / 1000;
        if (!text.empty())
            text += "；\r\n";
        text += item.Text(signal_item_field::kStockCode) + note + ":" + status.lastError +
                FormatText("（%02u:%02u:%02u），失败次数：%d", at / 10000, at / 100 % 100, at % 100,
                           static_cast<int>(status.failCount));
    }
    return text;
}

std::string StopQuestion(const SPolicyGroup& group)
{
    return Question(FormatText("确定要停止组号为%u的条件单吗？\r\n", Unsigned(group.Get(head::kGroupNo))).c_str(),
                    group);
}

std::string RestartQuestion(const SPolicyGroup& group)
{
    return Question(FormatText("是否将组号为%u中的条件单重启吗？\r\n", Unsigned(group.Get(head::kGroupNo))).c_str(),
                    group);
}

std::string DeleteQuestion(const SPolicyGroup& group, bool second)
{
    const std::int32_t number = group.Get(head::kGroupNo);
    // A group numbered -1 is called "this" group, since there is no number to quote.
    const std::string label = number == -1 ? std::string("此") : FormatText("组号为 %u 的", Unsigned(number));
    const std::string lead = second ? "温馨提示：请再次确认\r\n1、删除后无法恢复\r\n2、删除同时将清除对应预备条件单\r\n"
                                    : "温馨提示：删除已提交条件单会同时从预备条件单列表中删除\r\n";
    return lead + "是否将" + label + "条件单删除？\r\n" +
           FormatText("占用资金：%.2f \r\n       股票：", group.Get(head::kOccupiedFunds)) +
           GetGroupStockListText(&group, true, true);
}

// The checks run in a fixed order and the first that fails gives the text. Past the two date
// comparisons the group's trade date equals the submit date.
std::string RestartRefusal(const SPolicyGroup& group, const IBuyItemLookups& lookups)
{
    const auto kind = static_cast<EGroupKind>(group.Get(head::kGroupKind));
    const DWORD submit = lookups.GetSubmitTradeDate(kind);
    const DWORD date = group.Get(head::kTradeDate);
    // A zero submit date must be caught first, because the state and date checks below are
    // measured against it.
    if (submit == 0)
        return "未能取到假日表，请刷新重试！";
    if (GetShownBuyGroupState(&group, submit) != 30)
        return "条件单正在运行或者正在停止！";
    if (!lookups.CanSubmitNow(kind))
        return "清算期间，暂不支持重启条件单，请稍候！";
    if (date < submit)
        return "当前条件单已过期，不可重启！";
    if (date > submit)
        return "当前条件单的拟交易日期和当前可提交交易日期不一致，不可重启！";
    const SServerTime now = lookups.ServerNow();
    const DWORD end = group.Get(head::kTimeEnd);
    // The clock is cut to the whole minute before the comparison. With an end of 145930, the time
    // 145945 becomes 145900 and still passes; at 150000 the restart is refused. On another server
    // date the window is not checked.
    if (now.date == date && now.time / 100 * 100 >= end)
        return PriceTimes("交易时间段（%02u:%02u-%02u:%02u）已经结束！", group.Get(head::kTimeBegin), end);
    if (group.Get(head::kRestartDenied) != 0)
        return "当前条件单为不可重启状态！";
    return {};
}

std::string StopAnswerText(bool deleting, bool done)
{
    if (deleting)
        return done ? "该组条件单已删除" : "删除该组条件单请求已提交";
    return done ? "该组条件单已停止" : "停止该组条件单请求已提交";
}

}  // namespace submitted_buy
