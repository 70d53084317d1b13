#pragma once

// What the plug-in object needs of the open conditional-order view: the view registers
// itself with CPentrixObject::SetConditionalOrderView when its window is made and clears the
// registration when the window closes.
#include "Platform/Win32Types.h"

#include <span>

class IConditionalOrderView {
public:
    // UI thread: the view's window, null while it has none.
    [[nodiscard]] virtual HWND ConditionalOrderHwnd() const = 0;
    // The market-data link's thread: queues the fund account id (low and high half) and a
    // copy of the packet for the view's UI thread; the view guards its queue itself.
    virtual void PostZeltClientPacket(DWORD idLow, DWORD idHigh, std::span<const BYTE> packet) = 0;
    // UI thread: drops the requests the view is still waiting for.
    virtual void CancelPendingRequests() = 0;

protected:
    ~IConditionalOrderView() = default;
};
