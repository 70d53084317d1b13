#pragma once

// When the conditional-order view's periodic work may run: each timer's gate on the server
// clock's time of day (hhmmss), the submitting state and whether the user looks at the view.
#include "Platform/Win32Types.h"

struct SViewTimerState {
    bool canSubmit = false;   // submitting is open for any kind of group
    bool tradingDay = false;  // today trades
    bool foreground = false;  // the host's main window is in front and the view is shown
    bool todayMode = false;
    bool staticDataFlag = false;
    DWORD time = 0;  // hhmmss
};

namespace view_timer {
inline constexpr UINT_PTR kStatusRefresh = 10100;
inline constexpr UINT_PTR kStaticData = 10200;
inline constexpr UINT_PTR kHoldings = 10300;
inline constexpr UINT_PTR kPreClose = 10400;
inline constexpr UINT_PTR kHistoryWatch = 10700;
inline constexpr UINT_PTR kDateCheck = 10800;
inline constexpr UINT_PTR kRequestQueue = 10900;
inline constexpr UINT_PTR kSafeMessages = 11000;
}  // namespace view_timer

// Whether the work of the timer (10100, 10200, 10300 or 10400) is due in this state.
[[nodiscard]] bool ViewTimerWorkDue(UINT_PTR timer, const SViewTimerState& state);
