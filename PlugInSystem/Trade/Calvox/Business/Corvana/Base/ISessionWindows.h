#pragma once

// The session's side of the trading view: the registry of business windows it opens from, the
// answers it offers the session first, and the link the session forgets when the view goes.
// UI thread.
#include "Platform/Win32Types.h"

class IFlashOrerDlg;
class ITradeBusiWnd;
class ITradeViewLink;
struct TradeEventRecord;

class ISessionWindows {
public:
    // The prototype registered under the menu path, or null.
    [[nodiscard]] virtual ITradeBusiWnd* FindBusinessWnd(const char* menuPath) const = 0;
    // Closes every registered window (the paths stay).
    virtual void CloseAllBusinessWnds() = 0;
    // TRUE when the session consumed the record; the view handles the others.
    virtual BOOL OnKyvernEvent(const TradeEventRecord* record) = 0;
    // The stock plug-in's flash-order commands, null until it registered them.
    [[nodiscard]] virtual IFlashOrerDlg* FlashOrderDlg() const = 0;
    // The view is going: the session stops using it when it is the linked one.
    virtual void ForgetTradeView(ITradeViewLink* view) = 0;

protected:
    ~ISessionWindows() = default;
};
