#pragma once

// Function codes of the channel itself; business codes (Common/Interfaces/RequestKinds.h) pass
// through unchanged.
#include "Platform/Win32Types.h"

inline constexpr WORD kKyvernCodeKeyAgreement = 101;  // never encrypted
inline constexpr WORD kKyvernCodeServerPair = 110;    // the server's pair; our keep-alive
inline constexpr WORD kKyvernCodeVerification = 112;  // before login, plain
inline constexpr WORD kKyvernCodePushA = 153;         // unsolicited
inline constexpr WORD kKyvernCodePushB = 154;
inline constexpr WORD kKyvernCodeLogin = 2010;

[[nodiscard]] constexpr bool IsPushedCode(WORD code)
{
    return code == kKyvernCodePushA || code == kKyvernCodePushB;
}

// Requests sent without encryption: the verification-code exchange, which runs before the
// login, and the block 500-599 of public services.
[[nodiscard]] constexpr bool IsSentPlain(WORD code)
{
    return code == kKyvernCodeVerification || (code >= 500 && code <= 599);
}
