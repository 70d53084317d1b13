#pragma once

// What the manager hands on to the session itself rather than to one of its parts: its other
// interfaces, the trading view's link, the current account's credentials and channel, the
// stock plug-in's flash-order commands, the exit dialog and its choice, and packets for the
// market-data link. UI thread.
#include "Platform/Win32Types.h"

class IFlashOrerDlg;
class IKyvernHelper;
class ITradeViewLink;

class IManagerSession {
public:
    [[nodiscard]] virtual void* QueryInterface(int id) = 0;
    // Null without a trading view.
    [[nodiscard]] virtual ITradeViewLink* TradeView() const = 0;
    virtual void UpdateCurrentAccountCredentials(const char* custCert, const char* password) = 0;
    // The current account's channel; null without one.
    [[nodiscard]] virtual IKyvernHelper* GetCurrentChannel() const = 0;
    virtual void SetFlashOrderDlg(IFlashOrerDlg* dlg) = 0;
    virtual int ShowExitDialog() = 0;
    [[nodiscard]] virtual int ExitWithUpdate() const = 0;
    // FALSE (the caller keeps the packet) for a null packet or without a trading view.
    virtual BOOL SendToZeltClient(void* packet) = 0;

protected:
    ~IManagerSession() = default;
};
