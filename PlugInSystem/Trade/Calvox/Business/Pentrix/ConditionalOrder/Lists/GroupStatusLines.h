#pragma once

// The lines of the group status dialog as plain functions: the group's own state, one row per
// policy with its server status and engine order, and the decoded parameters of one policy
// record. The dialog only shows them. They read records and change nothing.
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroExecGateOrderItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyGroupGetListAItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyItem.h"
#include "Business/Pentrix/ConditionalOrder/Engine/STavroPolicyStatusItem.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class CRichesOrderManagerEx;

namespace group_status_lines {

// What the dialog shows of a group: live from the server's data the order manager holds, or
// rebuilt from the stored group for the other dates.
struct SGroupRecords {
    std::optional<STavroPolicyGroupGetListAItem> listRecord;
    std::vector<STavroPolicyStatusItem> statuses;
    std::vector<STavroPolicyItem> policies;
    std::vector<STavroExecGateOrderItem> orders;
};
[[nodiscard]] SGroupRecords CollectRecords(const CRichesOrderManagerEx& manager, const SPolicyGroup& group, bool live);

inline constexpr int kStatusColumnCount = 20;
using StatusRow = std::array<std::string, kStatusColumnCount>;

// listRecord: the server's group-list record of the group; statusText: the list's status text
// of the group; serverVersion: the data manager's, left out without one.
[[nodiscard]] std::vector<std::string> GroupInfoLines(const SPolicyGroup& group,
                                                      const std::optional<STavroPolicyGroupGetListAItem>& listRecord,
                                                      const std::string& statusText,
                                                      const std::optional<std::string>& serverVersion);

// One row per status record, in their order; policies give the not-due flag, orders the engine
// order of the row (the first of its group and policy).
[[nodiscard]] std::vector<StatusRow> StatusRows(const SPolicyGroup& group,
                                                const std::vector<STavroPolicyStatusItem>& statuses,
                                                const std::vector<STavroPolicyItem>& policies,
                                                const std::vector<STavroExecGateOrderItem>& orders);

// The detail of one policy record of the group.
[[nodiscard]] std::vector<std::string> DetailLines(const SPolicyGroup& group, const STavroPolicyItem& record,
                                                   const std::optional<STavroPolicyGroupGetListAItem>& listRecord);

// hhmmssmmm as "hh:mm:ss.mmm".
[[nodiscard]] std::string TimeText(DWORD value);

}  // namespace group_status_lines
