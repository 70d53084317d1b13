/*
 * Selects the submitted sell groups, fills their cells and builds their failure and note texts.
 * CellText handles the columns particular to this list and hands the others to
 * prepared_sell::CellText. The ordered quantity comes from prepared_sell::OrderQuantity
 * throughout, so the quantity cell, the percentage and the test for a fully traded group agree.
 * Nothing is kept between calls; the caller supplies the dates, the server lookup and the submit
 * stamp.
 */
#include "Business/Pentrix/ConditionalOrder/Lists/SubmittedSellRows.h"

#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellCondition.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusTexts.h"
#include "Common/Controls/WindowHelpers.h"
#include "Platform/GbkCodec.h"

#include <Qt>

namespace submitted_sell {

namespace {

namespace head = policy_group_field;

// Pads each part to two digits: 93015 becomes 09:30:15.
std::string Clock(DWORD hhmmss)
{
    return FormatText("%02u:%02u:%02u", hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100);
}

// The failure times are hhmmssmmm.
std::string FailureLine(const std::string& message, DWORD time, BYTE count)
{
    return message + "（" + Clock(time / 1000) + FormatText("），失败次数：%d", static_cast<int>(count));
}

}  // namespace

bool IsListed(const SPolicyGroup& group, const SListContext& context)
{
    // The validity test has to stay first, since the later tests read the group and its first
    // item.
    if (!IsPolicyGroupValid(&group) || group.IsBuy() || !group.IsLive() || !group.Item(0)->IsServerMarked())
        return false;
    if (context.filter.period != 4 && group.Get(head::kSignalType) != context.filter.period)
        return false;
    std::string ignored;
    if (context.abnormalOnly && !CPolicyGroupManager::GetAbnormalStopText(&group, ignored))
        return false;
    const DWORD date = group.Get(head::kTradeDate);
    if (context.filter.history)
        return date == context.filter.historyDate;
    // A group of the order date passes at once; the submit date of its kind is asked for only when
    // that fails.
    if (date != context.orderDate) {
        const DWORD submit = context.submitDate ? context.submitDate(KindOf(group)) : 0;
        if (date != submit && date != context.staticDataDate && date != context.today)
            return false;
    }
    // Without a server lookup the group stays listed, unlike in the submitted buy list, where a
    // missing lookup leaves it out.
    return !context.listedOnServer || context.listedOnServer(group.Get(head::kGroupId));
}

// An ordered quantity of 0 gives 0 instead of a division by zero. 300 traded of 1000 gives 30.0;
// the result is not capped at 100.
float TradedPercent(const SPolicyGroup& group)
{
    const std::int64_t ordered = prepared_sell::OrderQuantity(group);
    return ordered > 0 ? static_cast<float>(GetGroupTradedQuantity(&group)) / static_cast<float>(ordered) * 100.0f
                       : 0.0f;
}

std::string CellText(const SPolicyGroup& group, int column, COLORREF& colour, int& format,
                     const CTradeCalendar* calendar, const SubmitStamp& stamp)
{
    // Defaults for the cases below, which change the alignment or pass the colour on to be set.
    colour = kStatusBlack;
    format = Qt::AlignRight;
    switch (column) {
    case kSecurityCol: format = Qt::AlignLeft; return GetGroupStockListText(&group, false, true);
    case kQuantityCol:
        return FormatText("%lld/%lld/%.1f%%", static_cast<long long>(prepared_sell::OrderQuantity(group)),
                          static_cast<long long>(GetGroupTradedQuantity(&group)),
                          static_cast<double>(TradedPercent(group)));
    case kStatusCol: format = Qt::AlignLeft; return prepared_sell::StatusCell(group, colour, calendar, false);
    case kExtFallbackCol: format = Qt::AlignLeft; return GetExtFallbackRestrictionText(&group, colour, calendar);
    case kSubmitTimeCol: {
        // The stamp's pair is date, then time; without a stamp the group's stored submit date and
        // time are shown.
        const DWORD date = stamp ? stamp->first : group.Get(head::kSubmitDate);
        const DWORD time = stamp ? stamp->second : group.Get(head::kSubmitTime);
        return FormatText("%02u/%02u %s", date / 100 % 100, date % 100, Clock(time).c_str());
    }
    case kRemarkCol: format = Qt::AlignLeft; return GetGroupFailureText(&group);
    default: return prepared_sell::CellText(group, column, colour, format, calendar);
    }
}

// Lists the group's error and last stop time, then the failures below it. The text is empty once
// the traded quantity equals the ordered one, which includes a group with both at 0.
std::string GetGroupFailureText(const SPolicyGroup* group)
{
    if (!IsPolicyGroupValid(group) || GetGroupTradedQuantity(group) == prepared_sell::OrderQuantity(*group))
        return {};
    std::string text;
    const std::string message = group->Text(head::kLastError);
    if (!message.empty())
        text = "条件单：" + message + "（" + Clock(group->Get(head::kLastErrorTime) / 1000) +
               FormatText("），失败次数：%d，", static_cast<int>(group->Get(head::kFailCount)));
    // The lead-in is added only when no error message has already put it at the start of the text.
    if (const DWORD stopped = group->Get(head::kLastStopTime); stopped != 0)
        text += (message.empty() ? "条件单：" : "") + std::string("上次停止时间（") + Clock(stopped) + "）；\r\n";
    // A stock group keeps its failures per sell condition inside its first item; other groups have
    // one status per item.
    if (KindOf(*group) == EGroupKind::Stock) {
        const STradeSignalItem& item = *group->Item(0);
        for (int type = 1; type <= kSellConditionKinds; ++type) {
            const ESellCondition condition = ToSellCondition(static_cast<ESellPolicyType>(type));
            const int count = item.RawCondCount(condition);
            // The count is taken as stored, so the table's size also bounds the loop and keeps the
            // index inside the table.
            for (int index = 0; index < count && index < kCondEntriesPerTable; ++index) {
                const CConstSellConditionEntry entry = item.Entry(condition, index);
                const std::size_t statusAt = SellConditionTable(condition).statusAt;
                // An extended fall-back entry whose first status byte is set reports no failure.
                if (entry.Bytes().size() < statusAt + kPolicyStatusSize ||
                    (condition == ESellCondition::ExtendedFallBack && entry.Bytes()[statusAt] != 0))
                    continue;
                const SPolicyStatus status = entry.Status();
                if (status.lastError.empty())
                    continue;
                text += std::string(GetSellPolicyTypeName(type)) + "：" +
                        FailureLine(status.lastError, status.lastErrorTime, status.failCount) + "；\r\n";
            }
        }
    } else {
        for (const STradeSignalItem& item : group->Items()) {
            const SPolicyStatus status = item.RepoStatus();
            if (status.lastError.empty())
                continue;
            text += item.Text(signal_item_field::kStockCode) + " " + item.Text(signal_item_field::kStockName) + "：" +
                    FailureLine(status.lastError, status.lastErrorTime, status.failCount) + "；\r\n";
        }
    }
    // Display only: a text longer than the buffer is cut on a whole character of the code page.
    const std::string gbk = plat::Utf8ToGbk(text);
    // One byte of the limit stays unused, so a text of exactly kFailureTextBytes is already cut,
    // to at most one byte less. Cutting blindly could leave half of a two-byte character. A text
    // that fits is returned as built, without the round trip through GBK.
    if (gbk.size() >= kFailureTextBytes)
        return plat::GbkToUtf8(std::string_view(gbk).substr(0, plat::GbkPrefixLength(gbk, kFailureTextBytes - 1)));
    return text;
}

// The stored note comes first and the abnormal stop reason follows on its own line; the line break
// is left out when there is no stored note.
std::string GroupNoteText(const SPolicyGroup& group, const std::string& storedNote)
{
    std::string text = storedNote;
    std::string abnormal;
    if (CPolicyGroupManager::GetAbnormalStopText(&group, abnormal))
        text += (text.empty() ? "" : "\r\n") + abnormal;
    return text;
}

}  // namespace submitted_sell
