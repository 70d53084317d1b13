#pragma once

// The session's secure channels: the pending one of a login under way and the logged-in ones.
// UI thread.
#include "Platform/Win32Types.h"

class CChannelBinding;
class IKyvernHelper;

class ISessionChannels {
public:
    [[nodiscard]] virtual CChannelBinding& Channels() = 0;
    // A new channel of the bound library; null without one.
    [[nodiscard]] virtual IKyvernHelper* CreateChannel() = 0;
    [[nodiscard]] virtual BOOL IsCurrentAccountLoggedIn() const = 0;

protected:
    ~ISessionChannels() = default;
};
