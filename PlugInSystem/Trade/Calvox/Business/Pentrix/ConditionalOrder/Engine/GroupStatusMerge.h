#pragma once

// The server's state entering a stored group: a group status into the header's server part and
// one policy status into the order (and the status block) it belongs to. Both leave everything
// local (conditions, prices, quantities, times) as it was.
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"

class CTradeCalendar;
struct STavroGroupStatusItem;
struct STavroPolicyStatusItem;

// Nothing happens for an invalid group or a status of another trade date or group id.
void MergeGroupStatus(SPolicyGroup* group, const STavroGroupStatusItem& status);

// Nothing happens unless the order's group id and 32-bit order number are the record's group
// and policy id. A sell order's entry is found by the policy id; without one only the order's
// own server fields change.
void MergeItemStatus(STradeSignalItem* item, const STavroPolicyStatusItem& status);

// The status block an order keeps for a policy, cleared and then filled from the server's
// record; the record's signal ids never enter it.
void ReplacePolicyStatus(std::span<BYTE> block, const SPolicyStatus& status);

// Whether the lists may delete a group: any group of another day than today and the submit
// date, else only one stopped on the server with nothing traded (and, unless allowDeleted,
// not deleted on the server). Without a calendar (no data manager) every valid group may go.
[[nodiscard]] bool IsGroupDeletable(const SPolicyGroup* group, const CTradeCalendar* calendar, bool allowDeleted);
