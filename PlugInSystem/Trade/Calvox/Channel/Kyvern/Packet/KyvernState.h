#pragma once

// The states a channel goes through, kept by the channel and mirrored by its helper, and the
// limits that follow from them.
#include "Platform/Win32Types.h"

enum KyvernState : int {
    KyvernStateIdle = 0,         // closed, or connecting over TCP or a proxy
    KyvernStateConnecting = 10,  // our key sent, waiting for the server's
    KyvernStateKeysAgreed = 20,  // only the verification-code exchange is allowed
    KyvernStateLoggingIn = 30,   // the login packet has been completely written
    KyvernStateLoggedIn = 40,
};

// Body limits of received packets, checked before anything is allocated. Before login only
// small packets are expected; the login answer carries at most a few hundred 414-byte records;
// the largest business answers (code tables) stay below 5 MB.
inline constexpr DWORD kBodyLimitBeforeLogin = 51'200;
inline constexpr DWORD kBodyLimitLoggingIn = 204'800;
inline constexpr DWORD kBodyLimitLoggedIn = 5'120'000;

// Outgoing packets are refused above this body length.
inline constexpr DWORD kMaxOutgoingBody = 10'485'760;

[[nodiscard]] constexpr DWORD BodyLimitForState(int state)
{
    switch (state) {
    case KyvernStateLoggingIn: return kBodyLimitLoggingIn;
    case KyvernStateLoggedIn: return kBodyLimitLoggedIn;
    default: return kBodyLimitBeforeLogin;
    }
}
