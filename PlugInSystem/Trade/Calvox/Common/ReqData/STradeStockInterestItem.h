#pragma once

// One watched security as the trading server keeps it: 41 bytes, the code (at most 6
// characters and a terminator) at byte 0 and the market code text (at most 2 characters and
// a terminator) at byte 7. The other bytes are the server's; a record read from a watched-list
// answer keeps them, one made by a window has them zero.
#include "Platform/Win32Types.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kStockInterestItemSize = 41;

class STradeStockInterestItem {
public:
    STradeStockInterestItem() = default;
    // The code and market cut to 6 and 2 bytes.
    STradeStockInterestItem(std::string_view code, std::string_view market);
    explicit STradeStockInterestItem(std::span<const BYTE, kStockInterestItemSize> bytes);

    [[nodiscard]] std::string Code() const;
    [[nodiscard]] std::string Market() const;
    [[nodiscard]] const std::array<BYTE, kStockInterestItemSize>& Bytes() const { return m_bytes; }

    bool operator==(const STradeStockInterestItem&) const = default;

private:
    std::array<BYTE, kStockInterestItemSize> m_bytes{};
};

// The body of a watched-list update (kind 7002): the flag byte, the u32 count at 1, 16 zero
// bytes, then the records from byte 21.
inline constexpr std::size_t kStockInterestUpdateHeadSize = 21;
[[nodiscard]] std::vector<BYTE> WriteStockInterestUpdate(std::span<const STradeStockInterestItem> items, BYTE flag);

// The records of a watched-list answer (kind 7001): the u32 count at 0, 16 bytes, then the
// records from byte 20. None when the data is shorter than the count says.
inline constexpr std::size_t kStockInterestListHeadSize = 20;
[[nodiscard]] std::optional<std::vector<STradeStockInterestItem>> ReadStockInterestList(std::span<const BYTE> data);
