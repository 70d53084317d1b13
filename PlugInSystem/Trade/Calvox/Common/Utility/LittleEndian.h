#pragma once

// Little-endian integers at byte offsets of the records that peers and files see.
#include "Platform/Win32Types.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace le {

inline WORD Get16(const BYTE* p)
{
    return static_cast<WORD>(p[0] | p[1] << 8);
}

inline DWORD Get32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}

inline std::uint64_t Get64(const BYTE* p)
{
    return static_cast<std::uint64_t>(Get32(p)) | static_cast<std::uint64_t>(Get32(p + 4)) << 32;
}

// A value's bytes as the field holds them, least significant first. On a little-endian host
// these are the value's own bytes, stored at once: stores spelled byte by byte are not merged
// where neighbouring fields are written one after the other.
template <class U> void PutLittleEndian(BYTE* p, U v)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, sizeof v);
    } else {
        for (std::size_t i = 0; i < sizeof v; ++i)
            p[i] = static_cast<BYTE>(v >> (8 * i));
    }
}

inline void Put16(BYTE* p, WORD v)
{
    PutLittleEndian(p, v);
}

inline void Put32(BYTE* p, DWORD v)
{
    PutLittleEndian(p, v);
}

inline void Put64(BYTE* p, std::uint64_t v)
{
    PutLittleEndian(p, v);
}

}  // namespace le
