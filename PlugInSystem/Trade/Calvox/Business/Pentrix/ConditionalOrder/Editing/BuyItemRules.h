#pragma once

// The rules of the buy-group item editor as plain functions of what its fields hold: decimal
// texts, the price in x10,000 units, the proposed price of a quote, the funds the positions
// need and the checks behind OK.
#include "Business/Pentrix/ConditionalOrder/Engine/EGroupKind.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class IBuyItemLookups;
struct SQuoteRecord;

namespace buy_item {

inline constexpr int kMaxOrders = 15;
inline constexpr std::int64_t kMinRepoLots = 10;
// Commission and the like are assumed at one per mille of the amount bought.
inline constexpr double kFeeFactor = 1.001;
inline constexpr double kRepoLotYuan = 100.0;
inline constexpr double kMaxPrice = 9999.0;
inline constexpr double kMaxQuantity = 10000000.0;
// An entered previous close may differ from the table's by rounding, not by a dividend.
inline constexpr double kPreCloseTolerance = 0.009;

// Only digits and '.'; no digit after a second '.'; at most 10 characters before the first
// '.' (the whole text when it has none or starts with it). The empty text passes.
[[nodiscard]] bool IsValidDecimalText(std::string_view text);
// The typed price x10,000 from its decimal digits, so "1.13" is 11300 and not one unit less
// through a binary fraction; digits past the fourth decimal are cut. Stops at a second '.'.
[[nodiscard]] std::int64_t PriceTextToUnits(std::string_view text);
// Leading decimal digits as a 64-bit count; 0 without any.
[[nodiscard]] std::int64_t QuantityFromText(std::string_view text);
// "%.2f" of units / 10,000; a repo rate "%.3f" of (units + 5) / 10,000.
[[nodiscard]] std::string FormatPriceUnits(std::int64_t units, bool repo);
// The price a new entry starts from: stocks the best ask, bid, last price, previous close;
// repos (a sale) the best bid, ask, last, previous close; the first above 0, else 0.
[[nodiscard]] float ProposedPrice(const SQuoteRecord& quote, bool repo);
// The UTF-8 text cut so that its code-page form has at most maxBytes bytes, on a whole character.
[[nodiscard]] std::string CutToCodePage(std::string_view utf8, std::size_t maxBytes);

// The texts of the editor's fields.
struct SPositionTexts {
    bool on = false;
    std::string price;
    std::string quantity;
};

struct SBuyItemForm {
    bool repo = false;
    SPositionTexts first{true, {}, {}};
    SPositionTexts second;
    SPositionTexts third;
    bool addOnOn = false;
    std::string addOnLow;
    std::string addOnHigh;
    std::string addOnQty;
    int addOnSign = 0;  // 0 add, 1 subtract
    std::string addOnTrigger;
    std::string preClose;
};

// The funds the checked positions need in yuan, nothing when the first position's texts are not
// decimal texts. A lower position counts only when the one above it counted.
[[nodiscard]] std::optional<double> ComputeFunds(const SBuyItemForm& form);
// The whole-lot quantity a funds limit allows at the first price; 0 without a price.
[[nodiscard]] std::uint32_t ReferenceQuantity(double fundsLimit, double firstPrice);

// The first position's, second's, third's and rise-add's own check; empty when it passes.
[[nodiscard]] std::string FirstPositionError(const SBuyItemForm& form);
[[nodiscard]] std::string SecondPositionError(const SBuyItemForm& form);
[[nodiscard]] std::string ThirdPositionError(const SBuyItemForm& form);
[[nodiscard]] std::string AddOnError(const SBuyItemForm& form);

// The previous close an editor offers for the trade date: the code table's, which the entry is
// checked against, whenever it is known; else what the quote gives for that day.
[[nodiscard]] float ReferencePreClose(float tablePreClose, float quotedPreClose);

struct SPositionCheck {
    int otherItems = 0;
    double fundsLimit = 0;
    double fundsShown = 0;
    // The entered previous close is held against the table's only on the day it applies.
    bool comparePreClose = false;
    double tablePreClose = 0;
};

struct SRefusal {
    std::string text;
    bool informationIcon = false;
};

// Every check of the positions, the count, the funds and the previous close in OK's order;
// the first refusal, or nothing.
[[nodiscard]] std::optional<SRefusal> CheckPositions(const SBuyItemForm& form, const SPositionCheck& check);

// A buy group may take a code the table allows; a new listing ("N…") only when the trade date
// lies after today, when its first day is over. No lookups: everything is allowed.
[[nodiscard]] bool IsBuyCodeAllowed(const IBuyItemLookups* lookups, std::string_view code, EGroupKind kind,
                                    std::string_view name);

}  // namespace buy_item
