#pragma once

// The submitted sell grid's rules as plain functions: which stored groups it lists, its cells,
// the failure remarks and notes, and the keys its sort compares. UI thread.
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Lists/PreparedSellRows.h"
#include "Common/Controls/ColorRef.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class CTradeCalendar;

namespace submitted_sell {

enum Column : int {
    kGroupNoCol = 0,
    kSecurityCol,
    kQuantityCol,
    kStatusCol,
    kExtFallbackCol,
    kDateCol,
    kSubmitTimeCol,
    kRemarkCol,
    kColumnCount
};

// The remarks are built in a buffer of this size and cut, on a whole character, before it.
inline constexpr std::size_t kFailureTextBytes = 4096;

// What the grid's filter reads besides the group: the dates a today's group may carry and the
// view's server list.
struct SListContext {
    SManagerFilter filter;
    bool abnormalOnly = false;
    DWORD orderDate = 0;       // the system status's order date
    DWORD staticDataDate = 0;  // of the downloaded market static data
    DWORD today = 0;           // on the server clock
    std::function<DWORD(EGroupKind)> submitDate;
    // The view's server list holds the group without the deleted mark; empty: it does.
    std::function<bool(std::int32_t groupId)> listedOnServer;
};

[[nodiscard]] bool IsListed(const SPolicyGroup& group, const SListContext& context);

// The submit date and time (yyyymmdd, hhmmss) the grid shows and sorts by.
using SubmitStamp = std::optional<std::pair<DWORD, DWORD>>;

// A data row's cell; format is a Qt alignment. stamp: the server's record of the group, when
// the view holds one (today's mode), else the group's own.
[[nodiscard]] std::string CellText(const SPolicyGroup& group, int column, COLORREF& colour, int& format,
                                   const CTradeCalendar* calendar, const SubmitStamp& stamp);

// The server's failure reports of a group, one line a condition (or reverse-repo order); empty
// for a fully traded group.
[[nodiscard]] std::string GetGroupFailureText(const SPolicyGroup* group);

// The stored note of the group, then its abnormal-stop text.
[[nodiscard]] std::string GroupNoteText(const SPolicyGroup& group, const std::string& storedNote);

// The traded share of the order quantity, in percent; 0 without an order quantity.
[[nodiscard]] float TradedPercent(const SPolicyGroup& group);

}  // namespace submitted_sell
