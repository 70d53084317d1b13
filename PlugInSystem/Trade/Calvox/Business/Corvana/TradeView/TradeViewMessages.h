#pragma once

// The trading view's private messages (WM_USER + 100 to + 114) and the command numbers of
// WM_TRADEVIEW_COMMAND. The numbers are fixed: the title bar, the lock window, the login and
// the market-data client's commands all send them. The login's own two
// (WM_TRADEVIEW_LOGGEDIN, WM_TRADEVIEW_CAPITALFLOWCHECK) live with the login.
#include "Business/Corvana/Login/LoginMessages.h"
#include "Common/Messages/AccountMessages.h"
#include "Platform/Win32Types.h"

// From the function tree: open a business window (wParam: the path relative to its page,
// lParam: the registered prototype).
inline constexpr UINT WM_TRADEVIEW_OPENBUSIWND = WM_USER + 100;
// From the tab strip to the view and from the view to the title bar (lParam: the page code).
inline constexpr UINT WM_TRADEVIEW_PAGECHANGED = WM_USER + 101;
// To the title bar: a business window is being opened (wParam 1).
inline constexpr UINT WM_TITLEBAR_BUSIWNDOPENING = WM_USER + 102;
// wParam: a TradeViewCommand, lParam: 0 or the screen rectangle of the pressed button.
inline constexpr UINT WM_TRADEVIEW_COMMAND = WM_USER + 103;
inline constexpr UINT WM_TRADEVIEW_LOCKWNDCMD = WM_USER + 105;
inline constexpr UINT WM_TRADEVIEW_ACCOUNTSCHANGED = WM_USER + 106;
// From the title bar: make the account with this index (lParam) current.
inline constexpr UINT WM_TRADEVIEW_SWITCHACCOUNT = WM_USER + 107;
inline constexpr UINT WM_TRADEVIEW_FLASHCOMMAND = WM_USER + 108;
inline constexpr UINT WM_TRADEVIEW_CANCELORDERS = WM_USER + 112;
inline constexpr UINT WM_TRADEVIEW_SELLBACK = WM_USER + 114;

// The numbers of WM_TRADEVIEW_COMMAND; any other number is ignored.
enum TradeViewCommand : int {
    TradeViewCommandLock = 1,
    TradeViewCommandSystemMenu = 2,
    TradeViewCommandAccountMenu = 3,
    TradeViewCommandMinimise = 4,  // the title bar's icon buttons; the view does nothing on them
    TradeViewCommandMaximise = 5,
    TradeViewCommandExit = 6,
    TradeViewCommandBuy = 7,
    TradeViewCommandSell = 8,
    TradeViewCommandCancel = 9,
    TradeViewCommandTodayTrades = 10,
    TradeViewCommandFundsAndPositions = 11,
    TradeViewCommandRefresh = 12,
    TradeViewCommandTestMenu = 13,
    TradeViewCommandFundPurchase = 100,
    TradeViewCommandFundSubscribe = 101,
    TradeViewCommandFundRedeem = 102,
};

// The view's timers.
inline constexpr UINT_PTR kTradePollTimer = 10000;
inline constexpr UINT kTradePollMs = 30'000;
inline constexpr UINT_PTR kOrderScanTimer = 10001;
inline constexpr UINT kOrderScanMs = 1'000;
inline constexpr UINT_PTR kLockIdleTimer = 10002;
inline constexpr UINT kLockIdleMs = 1'000;
inline constexpr UINT_PTR kUpdateCheckTimer = 10003;   // armed at the first login
inline constexpr UINT_PTR kVoteReminderTimer = 10004;  // the next voting reminder check
