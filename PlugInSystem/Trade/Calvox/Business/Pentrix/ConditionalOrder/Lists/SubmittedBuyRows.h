#pragma once

// The submitted buy list's rules as plain functions: which stored groups it lists, the order of
// its groups per column, its cells, tips and remark, the texts of its commands and answers, and
// the restart's refusals. UI thread (the status texts read the server clock).
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/IBuyItemLookups.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupGetListAItem.h"
#include "Common/Controls/ColorRef.h"

#include <functional>
#include <optional>
#include <string>

class CTradeCalendar;

namespace submitted_buy {

enum Column : int {
    kGroupNoCol = 0,
    kFundsCol,
    kStatusCol,
    kSecurityCol,
    kTradeDateCol,
    kSubmitTimeCol,
    kRemarkCol,
    kColumnCount
};

// The view's record of a group id in the server's group list; nothing when it has none.
using ServerGroupLookup = std::function<std::optional<STavroPolicyGroupGetListAItem>(std::int32_t groupId)>;

struct SListSource {
    SManagerFilter filter;
    bool abnormalOnly = false;
    // Today's mode: the central service's order date, the data's trade date and the server's date.
    DWORD orderDate = 0;
    DWORD currentTradeDate = 0;
    DWORD today = 0;
    const IBuyItemLookups* lookups = nullptr;  // the submit date per kind
    ServerGroupLookup serverGroup;
};

// A live buy group the server has taken (its first order carries the server mark), of the
// filter's period and date; in today's mode also listed on the server and not deleted there.
[[nodiscard]] bool IsListed(const SPolicyGroup& group, const SListSource& source);

struct SCellSource {
    const CTradeCalendar* calendar = nullptr;
    bool history = false;
    ServerGroupLookup serverGroup;
};

// Below 0 when a goes before b in the direction given.
[[nodiscard]] int CompareGroups(const SPolicyGroup* a, const SPolicyGroup* b, int column, bool ascending,
                                const SCellSource& source);
[[nodiscard]] std::string CellText(const SPolicyGroup& group, int column, COLORREF& colour, const SCellSource& source);

// The number cell: "无组号" for a group without a number of the prepared list.
[[nodiscard]] bool HasNoNumber(const SPolicyGroup& group);
[[nodiscard]] std::string NumberText(const SPolicyGroup& group);
// The red mark's reasons, joined as the number cell's tip; note is the store's note.
[[nodiscard]] std::string NumberTip(const SPolicyGroup& group, const std::string& note);
[[nodiscard]] std::string RemarkText(const SPolicyGroup& group);

// The confirmations: stop, restart, and the two of a delete.
[[nodiscard]] std::string StopQuestion(const SPolicyGroup& group);
[[nodiscard]] std::string RestartQuestion(const SPolicyGroup& group);
[[nodiscard]] std::string DeleteQuestion(const SPolicyGroup& group, bool second);
// Empty when the group may be restarted now, else the first refusal in the order they are checked.
[[nodiscard]] std::string RestartRefusal(const SPolicyGroup& group, const IBuyItemLookups& lookups);
[[nodiscard]] std::string StopAnswerText(bool deleting, bool done);

}  // namespace submitted_buy
