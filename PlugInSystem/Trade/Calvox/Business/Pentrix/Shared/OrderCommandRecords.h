#pragma once

// The records a flash command hands to the dialog it opens, little-endian, zero but for the
// fields below; the code may fill its 11 bytes without a terminator.
//   flash order (64):      0 market text[3]  3 code[11]  14 zero[42]  56 i32 side  60 f32 price
//   convertible bond (44): 0 market text[3]  3 code[11]  14 zero[22]  36 i32 mode  40 f32 price
#include "Platform/Win32Types.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

inline constexpr std::size_t kFlashOrderCommandSize = 64;
inline constexpr std::size_t kConvertibleBondCommandSize = 44;

namespace order_command_offset {
inline constexpr std::size_t kMarket = 0;  // text[3]
inline constexpr std::size_t kMarketSize = 3;
inline constexpr std::size_t kCode = 3;  // text[11]
inline constexpr std::size_t kCodeSize = 11;
// Both records end with an i32 choice and an f32 price.
inline constexpr std::size_t kChoiceFromEnd = 8;
inline constexpr std::size_t kPriceFromEnd = 4;
}  // namespace order_command_offset

enum class EFlashOrderSide : std::int32_t { Buy = 0, Sell = 1, MarketBuy = 2, MarketSell = 3 };
enum class EConvertibleBondMode : std::int32_t { ConvertToStock = 0, SellBack = 1 };

struct SFlashOrderCommand {
    std::string market;  // empty from a flash command
    std::string code;
    EFlashOrderSide side = EFlashOrderSide::Buy;
    float price = 0.0f;
    bool operator==(const SFlashOrderCommand&) const = default;
};

struct SConvertibleBondCommand {
    std::string market;  // empty from a flash command
    std::string code;
    EConvertibleBondMode mode = EConvertibleBondMode::ConvertToStock;
    float price = 0.0f;
    bool operator==(const SConvertibleBondCommand&) const = default;
};

void WriteFlashOrderCommand(const SFlashOrderCommand& command, std::span<BYTE, kFlashOrderCommandSize> out);
void ReadFlashOrderCommand(std::span<const BYTE, kFlashOrderCommandSize> in, SFlashOrderCommand& out);

void WriteConvertibleBondCommand(const SConvertibleBondCommand& command,
                                 std::span<BYTE, kConvertibleBondCommandSize> out);
void ReadConvertibleBondCommand(std::span<const BYTE, kConvertibleBondCommandSize> in, SConvertibleBondCommand& out);
