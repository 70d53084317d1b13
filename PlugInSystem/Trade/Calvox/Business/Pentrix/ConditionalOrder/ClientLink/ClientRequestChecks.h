#pragma once

// What the conditional-order view asks before it works off a request of the market-data
// client: that it names the logged-in fund account and comes from a client recent enough.
#include "Platform/Win32Types.h"

#include <cstdint>
#include <string>

class SQORBRequestItem;

// The oldest client release whose requests are taken (yyyymmdd).
inline constexpr std::uint32_t kMinClientVersion = 20230526;

// What the checks (and the view's request handlers) show the user and tell the client.
class IClientRequestUi {
public:
    // A modal message (mode 1 a notice, 2 a question); the dialog's result.
    virtual int ShowRequestMessage(int mode, const std::string& text, const std::string& title) = 0;
    // An 8010 notice for the client; nothing for an empty text.
    virtual void NotifyClientText(const std::string& text) = 0;
    // Closes the open message, if one is open; posted, not sent, so the message's own loop ends
    // it and the request that asked it goes on as refused once that loop has returned.
    virtual void CloseRequestMessage() = 0;

protected:
    ~IClientRequestUi() = default;
};

// The client as it announced itself: its program name and release (yyyymmdd).
struct SClientIdentity {
    std::string programName;
    std::uint32_t version = 0;
};

// True to go on. Another fund account, or an older client, is told to the user (and the
// older client also to the client) and refused.
[[nodiscard]] bool CheckClientRequest(const SQORBRequestItem& item, std::int64_t fundAccount,
                                      const SClientIdentity& client, IClientRequestUi& ui);
