#pragma once

// What a query window hands to the order window it opens: 13 bytes, the stock code (at most 8
// characters, zero-terminated within bytes 0 to 8) at byte 0 and a 32-bit float price at byte
// 9, 0 for none. It travels as the item number of OpenBusinessFunction (a record handed over
// through the platform, taken once by the receiver), because the item is only an int.
#include "Platform/Win32Types.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t kStockJumpItemSize = 13;
inline constexpr std::size_t kStockJumpPriceOffset = 9;
inline constexpr std::size_t kStockJumpCodeLength = 8;

class SStockJumpItem {
public:
    SStockJumpItem() = default;
    // The code cut to 8 bytes.
    SStockJumpItem(std::string_view code, float price);

    [[nodiscard]] std::string Code() const;
    [[nodiscard]] float Price() const;
    [[nodiscard]] const std::array<BYTE, kStockJumpItemSize>& Bytes() const { return m_bytes; }

private:
    std::array<BYTE, kStockJumpItemSize> m_bytes{};
};

// The sender's part: the item number to pass to OpenBusinessFunction (0 when it cannot be
// handed over). A sender whose window did not open takes it back with TakeStockJumpItem.
[[nodiscard]] int HandOverStockJumpItem(const SStockJumpItem& item);
// The receiver's part: the item of that number, once; none for any other number.
[[nodiscard]] std::optional<SStockJumpItem> TakeStockJumpItem(int number);
