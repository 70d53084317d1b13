#pragma once

// The record that registers the user with the conditional-order server (request 6105): the
// login fields of a filled request head, each cut to its width and followed by a zero. The
// server expects the trading password in clear, so the caller wipes the record once it is sent
// and never logs it.
#include "Platform/Win32Types.h"

#include <array>
#include <cstddef>
#include <span>

class ITradeBusiWndManager;
class SAccountInfo;

inline constexpr std::size_t kPolicyUserInfoSize = 714;
inline constexpr DWORD kPolicyUserInfoVersion = 20190614;

using PolicyUserInfo = std::array<BYTE, kPolicyUserInfoSize>;

// head is a request head as the manager's FillRequestHeader wrote it; false (and out zeroed)
// when it is shorter than the head's fields.
bool BuildPolicyUserInfo(std::span<const BYTE> head, PolicyUserInfo& out);

// The record of the account's first login record: the manager fills a request head from it,
// the record is built from that head, and the head, which holds the password, is wiped. False
// (out zeroed) for an account without login records.
bool BuildAccountPolicyUserInfo(ITradeBusiWndManager& manager, const SAccountInfo& account, PolicyUserInfo& out);
