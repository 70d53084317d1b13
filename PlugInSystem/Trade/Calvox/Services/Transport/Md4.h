#pragma once

// MD4 (RFC 1320), which NTLM hashes the password with. Written here because OpenSSL 3 only
// offers it through its legacy provider, which an installation may not load.
#include "Platform/Win32Types.h"

#include <array>
#include <cstddef>

inline constexpr std::size_t kMd4DigestSize = 16;
using Md4Digest = std::array<BYTE, kMd4DigestSize>;

[[nodiscard]] Md4Digest Md4(const void* data, std::size_t length);
