#include "Business/Pentrix/ConditionalOrder/Windows/ViewTimerGates.h"

namespace {

// The continuous session runs from 09:30; statuses are asked from the 09:00 call auction until
// a few minutes after the 15:00 close, holdings until the repo close has settled.
constexpr DWORD kSessionStart = 90000;
constexpr DWORD kStatusEnd = 150359;
constexpr DWORD kHoldingsEnd = 150900;
// The opening information of the day arrives before the call auction.
constexpr DWORD kMorningStart = 85000;
constexpr DWORD kMorningEnd = 92500;

bool Inside(DWORD time, DWORD after, DWORD until)
{
    return time > after && time <= until;
}

}  // namespace

bool ViewTimerWorkDue(UINT_PTR timer, const SViewTimerState& s)
{
    switch (timer) {
    case view_timer::kStatusRefresh:
        return s.canSubmit && s.foreground && s.todayMode && Inside(s.time, kSessionStart, kStatusEnd);
    case view_timer::kStaticData: return s.canSubmit && Inside(s.time, kMorningStart, kMorningEnd);
    case view_timer::kHoldings:
        return (s.canSubmit || s.tradingDay) && s.foreground && Inside(s.time, kSessionStart, kHoldingsEnd);
    case view_timer::kPreClose:
        return s.canSubmit && s.foreground && s.staticDataFlag && Inside(s.time, kMorningStart, kMorningEnd);
    default: return false;
    }
}
