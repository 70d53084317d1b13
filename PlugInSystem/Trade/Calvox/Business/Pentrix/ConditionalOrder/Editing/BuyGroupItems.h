#pragma once

// How the buy-group dialog turns one security's positions into orders of a buy group and back:
// the record of a security, adding, replacing, deleting and moving a security as a whole. A
// security is every order of the group with its code (letters compared without case); the
// orders of one security keep the order first, second, third, rise-add, and securities keep
// their order in the group.
#include "Business/Pentrix/ConditionalOrder/Editing/SEditPolicyValues.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"

#include <string>
#include <vector>

[[nodiscard]] bool GroupContainsStock(const SPolicyGroup& group, char market, std::string_view code);
// The codes of the group's securities in order of their first order.
[[nodiscard]] std::vector<std::string> GroupCodes(const SPolicyGroup& group);
// The orders a record asks for: 1 to 3 positions and the rise-add position.
[[nodiscard]] int RecordOrderCount(const SEditPolicyValues& values);

// The record of the security that the order at index belongs to; false when the index names
// no order or the security has no first position.
[[nodiscard]] bool FillRecordOfItem(const SPolicyGroup& group, std::size_t index, SEditPolicyValues& values);

// Appends the record's orders; false (nothing changes) when the group would hold more than 15.
bool AddSecurity(SPolicyGroup& group, const SEditPolicyValues& values);
// Replaces the security of the order at index with the record's; false when it has no first
// position or the result would hold more than 15 orders.
bool ReplaceSecurity(SPolicyGroup& group, std::size_t index, const SEditPolicyValues& values);
// Removes every order of the code.
void DeleteSecurity(SPolicyGroup& group, std::string_view code);
// Swaps the security with its neighbour above (up) or below; false at the end it moves to.
bool MoveSecurity(SPolicyGroup& group, std::string_view code, bool up);
