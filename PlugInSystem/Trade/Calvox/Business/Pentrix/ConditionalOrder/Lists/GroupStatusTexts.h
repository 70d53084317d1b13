#pragma once

// The status texts and colours of the conditional-order group lists, and the tests they rest
// on. They read a group and change nothing. The buy lists and the sell lists (with the sell
// editor) word some states differently, so the group status text has an entry point for each;
// everything the two share is one function. "Now" is the server clock of the calendar; a null
// calendar stands for a data manager that does not exist.
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Common/Controls/ColorRef.h"

#include <cstdint>
#include <string>

class CTradeCalendar;

inline constexpr COLORREF kStatusBlack = 0;
inline constexpr COLORREF kStatusRed = 255;
inline constexpr COLORREF kStatusGrey = 8224125;  // RGB 125, 125, 125

// Buy lists.
[[nodiscard]] bool AreAllItemsCancelled(const SPolicyGroup* group);
[[nodiscard]] bool IsGroupFinished(const SPolicyGroup* group);
[[nodiscard]] bool HasWindowEndedToday(const SPolicyGroup* group, const CTradeCalendar* calendar);
[[nodiscard]] std::string GetBuyGroupStatusText(COLORREF& colour, const SPolicyGroup* group,
                                                const CTradeCalendar* calendar);
[[nodiscard]] std::string GetTradedSuffix(const STradeSignalItem* item, std::int64_t traded);
[[nodiscard]] std::string GetItemStatusText(const SPolicyGroup* group, const STradeSignalItem* item, DWORD groupState);
// The state a buy group and its orders are shown in: the server's, but stopped for a group
// dated before the submit date of its kind (submitDate; 0 when not known) or one the server
// deleted, so that the group's text and its orders' texts tell one story.
[[nodiscard]] DWORD GetShownBuyGroupState(const SPolicyGroup* group, DWORD submitDate);
[[nodiscard]] DWORD GetShownBuyGroupState(const SPolicyGroup* group, const CTradeCalendar* calendar);

// Sell lists and the sell editor.
// The state a sell group is shown in: the server's, but stopped for a stock group dated before
// the stock submit date (stockSubmitDate; 0 when not known) or one the server deleted. The
// submitted sell grid's stop and restart go by it, as the buy grid's go by the buy state's.
[[nodiscard]] DWORD GetShownSellGroupState(const SPolicyGroup* group, DWORD stockSubmitDate);
[[nodiscard]] DWORD GetShownSellGroupState(const SPolicyGroup* group, const CTradeCalendar* calendar);
[[nodiscard]] bool IsPolicyGroupOutdated(const SPolicyGroup* group, const CTradeCalendar* calendar);
// An extended fall-back restriction edited but not yet on the server.
[[nodiscard]] bool FindUnsubmittedChange(const SPolicyGroup* group);
[[nodiscard]] std::int64_t GetGroupTradedQuantity(const SPolicyGroup* group);
[[nodiscard]] bool IsStockGroupAbnormal(const SPolicyGroup* group);
[[nodiscard]] bool IsRepoGroupAbnormal(const SPolicyGroup* group);
[[nodiscard]] std::string GetSellGroupStatusText(const SPolicyGroup* group, COLORREF& colour, bool showPartial,
                                                 const CTradeCalendar* calendar);
[[nodiscard]] std::string GetExtFallbackRestrictionText(const SPolicyGroup* group, COLORREF& colour,
                                                        const CTradeCalendar* calendar);

// The codes and names of a group with their position notes, "/" between them; breakLines puts
// every item from the fourth on on a line of its own.
[[nodiscard]] std::string GetGroupStockListText(const SPolicyGroup* group, bool breakLines, bool submittedOnly);
[[nodiscard]] bool HasAddOnPosition(const SPolicyGroup* group);
[[nodiscard]] std::string GetAddOnPositionText(const SPolicyGroup* group, int positionType);
// The second position added to a buy group's item; number is 0 when there is none.
bool FindSecondPosition(const SPolicyGroup* group, DWORD itemNo, DWORD& number);
[[nodiscard]] bool HasThirdPosition(const SPolicyGroup* group, DWORD itemNo);
