#pragma once

// The rules the stock order views share, as plain functions of the texts they read from the
// security-information answer and their fields: the code edit's cleaning, the security's
// unit and panel mode, quantities from a fraction of the maximum or from an amount, the order
// function of a market, the board's price rule and the order request's text.
#include "Common/TradeHelpers/OrderRow.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace order_rules {

// The code edit after one change: at most 6 characters, and one non-digit removed per change
// (the write back raises the next change). Empty when the text may stay as it is.
[[nodiscard]] std::optional<std::string> CleanedCodeText(std::string_view text);
// The first non-digit removed; empty when there is none.
[[nodiscard]] std::optional<std::string> StripFirstNonDigit(std::string_view text);

// A quantity edit's text as the order's quantity: 0 for an empty or zero text, none for one
// that is not plain digits or lies above the quantity's range (ten digits can).
[[nodiscard]] std::optional<int> PlainQuantity(std::string_view text);

// Bonds and the like are traded in 张 and shown with the bond values on the price panel.
[[nodiscard]] bool IsBondLikeType(std::string_view stktype);
// Repo financing ("G"): a rate instead of a price and 张 of 100 yuan.
[[nodiscard]] bool IsFinancingType(std::string_view stktype);
// Securities whose buyer reads a product summary and signs its risk disclosure first.
[[nodiscard]] bool IsFundDocumentType(std::string_view stktype);
[[nodiscard]] bool IsFundSecurityType(std::string_view stktype);
// The price panel's display mode for a security type: 3 bond-like, 4 financing, 1 the rest.
[[nodiscard]] int PanelDisplayMode(std::string_view stktype);

// The exchange's continuous-auction price rule applies (the 102% rule of the main boards).
[[nodiscard]] bool HasBoardPriceRule(std::string_view jysstktype, std::string_view market, std::string_view stktype,
                                     std::string_view stklevel);
// The board rule or a type with its own band ("J", "W") shows the panel's limit row.
[[nodiscard]] bool ShowsLimitRow(bool boardRule, std::string_view stktype);
// The confirmation's price-band paragraph of a buy or a sell; empty when none applies.
[[nodiscard]] std::string PriceRuleText(bool buying, bool boardRule, std::string_view stktype);

// A "buyunit" text as the unit every computation uses: 0, negative or missing count as 100.
[[nodiscard]] int EffectiveUnit(std::string_view buyunit);
// The answer's "maxstkqty": a negative or unreadable value counts as 0, and a value above the
// order quantity's range is held at its top.
[[nodiscard]] std::uint32_t MaximumFromAnswer(std::string_view maxstkqty);
// unit × (maximum / (unit × divisor)), at least one unit.
[[nodiscard]] int FractionQuantity(std::uint32_t maximum, int unit, int divisor);
// A sell's fraction: the whole maximum when it is below one unit, else unit × (maximum /
// (unit × divisor)) and at least one unit; divisor 0 (no fraction chosen) gives one unit.
[[nodiscard]] int SellFractionQuantity(std::uint32_t maximum, int unit, int divisor);
// The quantity an amount buys at a price: type "W" in single pieces from 200 up (0 below),
// others in whole units; 0 for a price that is not positive.
[[nodiscard]] int AmountQuantity(double amount, double price, std::string_view stktype, int unit);

// One press of a spin arrow (direction +1 or -1): down subtracts the step and adds 0.0001, so
// that a value typed with a fraction keeps it; never below 0.
[[nodiscard]] double SteppedPrice(double price, double step, int direction);
// The same for a quantity in "buyunit" steps; "W" never goes below 200 pieces, "J" below 100.
[[nodiscard]] int SteppedQuantity(double quantity, int step, int direction, std::string_view stktype);

// The order function of a shareholder record's market: 410411 for the exchanges' and the
// funds' markets, 410611 for the over-the-counter and Beijing markets, none otherwise.
[[nodiscard]] std::optional<std::string> OrderFunctionOfMarket(std::string_view market);

// A market order type: its name in the list and the letter the order's bsflag ends with.
struct SMarketOrderType {
    const char* name;
    char letter;
    bool operator==(const SMarketOrderType&) const = default;
};
// What the market-price views know of the security when they build their lists; loaded is
// false before a security-information answer.
struct SMarketSecurity {
    bool loaded = false;
    std::string_view market;
    std::string_view stktype;
    std::string_view stklevel;
};
// The order types the exchange of the chosen shareholder (the combo entry's text, which names
// the market) offers for the security, in the list's order.
[[nodiscard]] std::vector<SMarketOrderType> MarketOrderTypes(bool buying, std::string_view accountText,
                                                             const SMarketSecurity& security);
// Whether a market order of the security is sent with a protection price.
[[nodiscard]] bool NeedsProtectionPrice(bool buying, const SMarketSecurity& security);

// The paired view's order types: the limit order and the market types of the chosen
// shareholder's exchange, each with its kind (the list's item data).
struct SPairedOrderType {
    int kind;  // 0 the limit order
    const char* name;
    bool operator==(const SPairedOrderType&) const = default;
};
[[nodiscard]] std::vector<SPairedOrderType> PairedOrderTypes(std::string_view accountText,
                                                             const SMarketSecurity& security);
// Which exchange's list PairedOrderTypes gives for a shareholder entry's text.
enum class EPairedList { Shanghai, Shenzhen, Beijing };
[[nodiscard]] EPairedList PairedListOf(std::string_view accountText);
// The bsflag letter of a paired order type: "B"/"S" for the limit order, the market letters else.
[[nodiscard]] char PairedOrderLetter(int kind, bool buying);

}  // namespace order_rules
