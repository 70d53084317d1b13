#pragma once

// What the market-data link reads of the session on the UI thread, and where its notices go.
#include "Platform/Win32Types.h"

#include <string_view>

class ITrade2ZeltClientManager2;

class IMarketLinkSession {
public:
    [[nodiscard]] virtual BOOL IsCurrentAccountLoggedIn() const = 0;
    // 1 while the trading screen is locked.
    [[nodiscard]] virtual int GetTradingViewLockState() const = 0;
    // The stock plug-in's bridge, or null.
    [[nodiscard]] virtual ITrade2ZeltClientManager2* StockBridge() const = 0;
    // A text notice for the market-data client (it also clears the link's fund account).
    virtual void NotifyZeltClientText(std::string_view text) = 0;

protected:
    ~IMarketLinkSession() = default;
};
