#pragma once

// The flash-order dialog's rules as plain functions: the order types it offers per market and
// side, the quantity the settings or a fraction of the maximum give, and its few texts.
#include "Business/Pentrix/Shared/OrderCommandRecords.h"
#include "Business/Pentrix/SpecialOrders/FlashOrderSettings.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One order type the dialog may offer. An empty market offers it for every market.
struct SFlashOrderType {
    const char* market;
    int side;  // 0 buy, 1 sell
    const char* bsflag;
    const char* name;
    bool operator==(const SFlashOrderType&) const = default;
};

namespace flash_order {

// What the price edit shows in place of a price for a market order that takes none.
inline constexpr const char* kMarketOrderWord = "市价委托";

// The 46 types in the order the list shows them.
[[nodiscard]] std::span<const SFlashOrderType> OrderTypeTable();
[[nodiscard]] bool IsAfterHoursType(const SFlashOrderType& type);
// The types with a market of their own that are not after-hours types.
[[nodiscard]] bool IsMarketPriceType(const SFlashOrderType& type);
[[nodiscard]] bool IsBuySide(EFlashOrderSide side);
[[nodiscard]] bool IsMarketSide(EFlashOrderSide side);

// The table rows offered for the command's side and the security's market, in table order. The
// after-hours types only for the types that trade after hours: "R" in Shenzhen, "W" in Shanghai.
[[nodiscard]] std::vector<int> OfferedTypes(EFlashOrderSide side, std::string_view market, std::string_view stktype);
// The position in offered the list starts at: the first, or for a market-price command the
// "五档即成剩撤" type when there is one.
[[nodiscard]] int InitialTypePosition(EFlashOrderSide side, const std::vector<int>& offered);

[[nodiscard]] bool IsShanghaiMarket(std::string_view market);
// Shanghai's market orders and those of type "J" carry a protection price.
[[nodiscard]] bool TakesProtectionPrice(std::string_view market, std::string_view stktype);
// Counted in 张 rather than 股.
[[nodiscard]] bool CountsInPieces(std::string_view stktype);

// The quantity the settings give when the maximum arrives and none was typed: a fixed quantity
// up to the maximum, or the ratio of the maximum rounded and cut to whole buy units (a unit of 0
// or below cuts nothing). Any other mode gives none (the caller re-applies its fraction).
[[nodiscard]] std::optional<std::int32_t> SettingsQuantity(const FlashOrderSettings& settings, std::int32_t maximum,
                                                           int buyUnit);
// A fraction 1/divisor of the maximum in whole buy units, raised to the smallest quantity the
// security type trades; 0 when the unit is 0 or below (nothing is divided).
[[nodiscard]] std::int32_t FractionQuantity(std::int32_t maximum, int buyUnit, int divisor, std::string_view stktype);
// The protection price preset for a market order: the answer's limit in the price format, or
// empty when the limit is no real price.
[[nodiscard]] std::string ProtectionPrice(double limit, const std::string& priceFormat);
// The command's price as the price edit first shows it; empty for a price that cannot be one.
[[nodiscard]] std::string InitialPriceText(float price);
// A shareholder entry before the security is known: the market name in 8 code-page bytes
// (blanks after a short one, a long one cut on a whole character), then the account.
[[nodiscard]] std::string ShareholderEntryText(const std::string& marketName, const std::string& secuid);
// The security's name as the dialog keeps it: at most 40 code-page bytes, cut on a whole character.
[[nodiscard]] std::string KeptName(const std::string& name);

}  // namespace flash_order
