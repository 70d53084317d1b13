#pragma once

// What the market-data link needs of the trading session. The link's worker thread calls it,
// so every operation is safe from any thread; a link without a session does nothing.
#include <string_view>

class ITrade2ZeltClientManager2;

class IZeltLinkSession {
public:
    // The current account's secure channel is logged in.
    [[nodiscard]] virtual bool IsLoggedIn() = 0;
    // The trading screen is locked.
    [[nodiscard]] virtual bool IsLocked() = 0;
    // Tells the market-data client a text (which also clears the link's fund id); the session
    // does it on its own thread.
    virtual void NotifyText(std::string_view utf8) = 0;
    // The stock plug-in's bridge, or null.
    [[nodiscard]] virtual ITrade2ZeltClientManager2* Bridge() = 0;

protected:
    ~IZeltLinkSession() = default;
};
