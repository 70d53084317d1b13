#pragma once

// What keeps the policy ids of a stock sell order apart at the server. The server reads an
// entry's condition as its id / 99 and the entry within it by the id's slot. Stop-loss,
// take-profit, extended fall-back and overtime number their entries 99 apart, so a second entry
// of one of them would carry the first id of the next condition: those four hold one entry each.
// The numbering itself stays as the server reads it.
#include "Business/Pentrix/ConditionalOrder/Engine/SellCondition.h"

#include <optional>
#include <string>

class STradeSignalItem;

// Stop-loss, take-profit, extended fall-back and overtime.
[[nodiscard]] bool HoldsOneEntry(ESellCondition condition);

// The first of those four, in table order, with a second entry in use: one past the first
// within its count and switched on.
[[nodiscard]] std::optional<ESellCondition> FindSecondEntry(const STradeSignalItem& item);

// "止损条件只能有一个" and the like, by the name the editor shows.
[[nodiscard]] std::string SecondEntryText(ESellCondition condition);

// The refusal of an order whose ids clash.
inline constexpr const char* kClashingSellIdsText = "卖出条件的编号有误（重复或与条件不符）";

// Whether the entries in use would reach the server with an id that names another condition,
// or with two ids that name one entry. secondSegments: the extended fall-back entries with a
// second segment, by their second ids, as the request that adds policies sends them.
[[nodiscard]] bool SellEntryIdsClash(const STradeSignalItem& item, bool secondSegments);

// Why a stock sell order may not go to the server as it is (a second entry first, then ids
// that clash; for second segments, ids that clash only); empty when it may. The requests that
// add a group or policies ask it before they send.
[[nodiscard]] std::string SellEntryRefusal(const STradeSignalItem& item, bool secondSegments);
