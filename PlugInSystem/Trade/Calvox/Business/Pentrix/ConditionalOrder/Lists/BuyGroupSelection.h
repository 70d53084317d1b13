#pragma once

// The buy group selected last in either buy list, by its key: the lists select it again after
// a sort or a reload, and a key stays meaningful when the store is reloaded. UI thread.
#include "Platform/Win32Types.h"

#include <cstdint>

struct SGroupKey {
    DWORD tradeDate = 0;
    std::int32_t groupId = 0;

    bool operator==(const SGroupKey&) const = default;
};

[[nodiscard]] SGroupKey& LastSelectedBuyGroup();

// A key travels in a message's LPARAM: the date above the id's 32 bits.
[[nodiscard]] constexpr LPARAM PackGroupKey(const SGroupKey& key)
{
    return static_cast<LPARAM>((static_cast<std::uint64_t>(key.tradeDate) << 32) |
                               static_cast<std::uint32_t>(key.groupId));
}

[[nodiscard]] constexpr SGroupKey UnpackGroupKey(LPARAM value)
{
    const auto bits = static_cast<std::uint64_t>(value);
    return {static_cast<DWORD>(bits >> 32), static_cast<std::int32_t>(static_cast<std::uint32_t>(bits))};
}
