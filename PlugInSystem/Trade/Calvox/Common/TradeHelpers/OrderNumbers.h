#pragma once

// The numbers an order window reads from its fields before it builds a request: which texts a
// field may hold on the way to a number (typed, pasted or set by the program), the number a
// finished text stands for, checked against the field's range, and the text a request carries,
// printed from that number rather than copied from the edit, so that the counter reads what was
// checked and what the confirmation showed. Plain functions.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace order_numbers {

// The largest whole quantity an order's "%d" field carries.
inline constexpr std::int64_t kLargestQuantity = 2147483647;
// A sum of money (or fund shares, which count to the fen as well) as the order windows take it:
// twelve characters, two decimals; the length bounds the value first.
inline constexpr int kAmountLength = 12;
inline constexpr int kAmountDecimals = 2;
inline constexpr double kLargestAmount = 999999999999.0;
// A price or rate: its field's length bounds it long before this.
inline constexpr double kLargestPrice = 999999999.0;

// A number read exactly: units / 10^decimals, with the decimals it was written with.
struct SOrderNumber {
    std::int64_t units = 0;
    int decimals = 0;

    [[nodiscard]] double Value() const;
    // The number as written, without what a reader could take otherwise: "0500" is "500", "5."
    // is "5", "99.50" stays "99.50".
    [[nodiscard]] std::string Text() const;
    // With at least that many decimals: "500" with 2 is "500.00".
    [[nodiscard]] std::string Text(int atLeastDecimals) const;
    bool operator==(const SOrderNumber&) const = default;
};

// Digits with at most one point and at most decimals digits after it: the body of every number
// the fields take (the empty text passes).
[[nodiscard]] bool IsDecimalText(std::string_view text, int decimals);

// What a field may hold while the investor types: empty, or at most maxLength characters of
// digits with at most one point, which does not stand first, and at most decimals digits after
// it (no point in a field of whole numbers). No sign, exponent, blank or thousands separator.
[[nodiscard]] bool IsNumberInput(std::string_view text, int maxLength, int decimals);

// The number a field's finished text stands for: digits, and at most one point followed by at
// most decimals digits ("5." reads 5, leading zeros read as what they spell), not above
// maximum. Nothing for any other text: empty, a sign, an exponent, separators, blanks, a point
// alone or first, too many decimals, a value above the maximum. Zero is a number: whether the
// field allows it is the window's rule.
[[nodiscard]] std::optional<SOrderNumber> ParseNumber(std::string_view text, int decimals, double maximum);

// A whole number from the field's text, 0 .. maximum (kLargestQuantity for an order's quantity).
[[nodiscard]] std::optional<std::int64_t> ParseWholeNumber(std::string_view text,
                                                           std::int64_t maximum = kLargestQuantity);

// A whole quantity past what the order's field carries (the field's own text where it has one).
inline constexpr const char* kQuantityPastRange = "委托数量超出允许范围！";

// A subscription above what the investor may subscribe of the issue: void at the exchange.
inline constexpr const char* kAboveLargestSubscription = "申购数量不能大于最大可申数量！";

// A quantity as a field or a batch list's cell holds it: 0 for an empty text (it asks for
// nothing), nothing for a text that is no whole number up to maximum.
[[nodiscard]] std::optional<std::int64_t> ParseQuantity(std::string_view text, std::int64_t maximum = kLargestQuantity);

// A checked row of a batch list read for its order: the cell's quantity (0: the row asks for
// none and loses its check), or the refusal that stops the whole batch, for a cell that is no
// whole quantity the order carries; code and name say which row. What the counter allows the
// row is the counter's to say, in the batch's summary.
struct SCellQuantity {
    std::int64_t quantity = 0;
    std::string refusal;  // empty: the quantity stands
};
[[nodiscard]] SCellQuantity ReadCellQuantity(std::string_view text, const std::string& code, const std::string& name);

}  // namespace order_numbers
