#pragma once

// What the central object needs of the trading view, the view that fills the main frame once
// the host's frame exists. The trading view implements it; the central object is handed the
// link with SetTradeView and does not own it. Until a view is linked there is no trading
// view: sends are refused, menus and the market-data link are absent. UI thread.
#include "Platform/Win32Types.h"

class ICommandItem;

class ITradeViewLink {
public:
    // The view's window: the event window of every login and the parent of the business
    // windows. Null while the view has no window.
    [[nodiscard]] virtual HWND GetHwnd() = 0;
    // Raises the frame window that holds the view (a second "frame created" event).
    virtual void BringToTop() = 0;
    // The fund account the market-data link works for (0, 0 for none).
    virtual void SetZeltClientFundId(DWORD low, DWORD high) = 0;
    // Opens or activates the business window registered under menuPath.
    virtual BOOL OpenBusinessFunction(const char* menuPath, int flag) = 0;
    // 1 while the trading screen is locked, else 0.
    [[nodiscard]] virtual int GetLockState() = 0;
    // The command item of owner-drawn menu 0, 1 or 2; null when that menu does not exist.
    [[nodiscard]] virtual ICommandItem* GetMenuCommandItem(int menu) = 0;
    // Queues a packet for the market-data client. The packet (allocated with std::malloc,
    // starting with its u32 kind and u32 total size) belongs to the view from here on: the link
    // frees it with std::free after sending, and the view frees it at once without a link
    // (then false).
    virtual BOOL SendToZeltClient(void* packet) = 0;

protected:
    ~ITradeViewLink() = default;
};
