/*
 * Reads decimal texts into integer units with a count of decimals, and prints requests from those
 * integers, so no binary rounding enters the digits. ParseNumber does the core work: it checks the
 * form with IsDecimalText, bounds the digit count, accumulates the units and then compares them
 * with the maximum. ParseWholeNumber, ParseQuantity and ReadCellQuantity build on one another
 * above it, each settling one more case. IsNumberInput is the looser test for a text still being
 * typed.
 */
#include "Common/TradeHelpers/OrderNumbers.h"

#include <algorithm>
#include <cmath>

namespace order_numbers {

namespace {

// More digits than an int64 of units holds for certain: such a text is past every field's range.
constexpr std::size_t kMostDigits = 18;
constexpr int kMostDecimals = 8;
// Every maximum is held below what an int64 of units holds.
constexpr double kMostUnits = 1e18;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Integer multiplication keeps the power exact. An exponent of 0 or less gives 1, and one above 18
// would overflow int64.
std::int64_t PowerOfTen(int exponent)
{
    std::int64_t power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

}  // namespace

double SOrderNumber::Value() const
{
    return static_cast<double>(units) / static_cast<double>(PowerOfTen(decimals));
}

// The remainder loses its leading zeros when printed, so they are put back: units 9905 with 2
// decimals splits into 99 and "5", which is padded to "05" and gives "99.05".
std::string SOrderNumber::Text() const
{
    const std::int64_t scale = PowerOfTen(decimals);
    std::string text = std::to_string(units / scale);
    if (decimals > 0) {
        const std::string fraction = std::to_string(units % scale);
        text += '.';
        text.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
        text += fraction;
    }
    return text;
}

// Scales units and decimals together, so the value is unchanged: units 500 with 0 decimals and 2
// asked becomes 50000 with 2, printed "500.00". Requests above kMostDecimals are cut to it.
std::string SOrderNumber::Text(int atLeastDecimals) const
{
    if (atLeastDecimals <= decimals)
        return Text();
    const int more = std::min(atLeastDecimals, kMostDecimals) - decimals;
    return SOrderNumber{units * PowerOfTen(more), decimals + more}.Text();
}

bool IsDecimalText(std::string_view text, int decimals)
{
    const std::size_t point = text.find('.');
    if (point != std::string_view::npos) {
        if (text.find('.', point + 1) != std::string_view::npos)
            return false;
        if (static_cast<int>(text.size() - point - 1) > decimals)
            return false;
    }
    // Without a point, point is npos, which no index equals, so every character must then be a
    // digit.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != point && !IsDigit(text[i]))
            return false;
    return true;
}

// Lets unfinished texts such as "5." pass where decimals are allowed. It checks no range; that is
// left to ParseNumber.
bool IsNumberInput(std::string_view text, int maxLength, int decimals)
{
    if (static_cast<int>(text.size()) > maxLength || (!text.empty() && text[0] == '.'))
        return false;
    // A whole number's field takes no point at all.
    if (decimals <= 0 && text.find('.') != std::string_view::npos)
        return false;
    return IsDecimalText(text, decimals);
}

std::optional<SOrderNumber> ParseNumber(std::string_view text, int decimals, double maximum)
{
    // Bounds the exponent given to PowerOfTen below and keeps the digit count test meaningful for
    // a negative argument.
    decimals = std::clamp(decimals, 0, kMostDecimals);
    if (text.empty() || text[0] == '.' || !IsDecimalText(text, decimals))
        return std::nullopt;
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // Leading zeros add nothing: what counts for the range is the digits after them.
    const std::size_t firstDigit = std::min(whole.find_first_not_of('0'), whole.size());
    // Must precede the accumulation, which has no overflow check of its own. With 2 decimals, up
    // to 16 whole digits pass, so units stay below 10^18 even when scaled to the field's decimals.
    if (whole.size() - firstDigit + static_cast<std::size_t>(decimals) > kMostDigits)
        return std::nullopt;
    // The number keeps the decimals it was written with, at most the field's.
    const int written = static_cast<int>(fraction.size());
    // "99.5" becomes units 995 with 1 decimal; the point is dropped and remembered in written.
    std::int64_t units = 0;
    for (const char c : whole)
        units = units * 10 + (c - '0');
    for (const char c : fraction)
        units = units * 10 + (c - '0');
    // Compared at the field's decimals, where the maximum is exact.
    const double scaled = std::min(maximum * static_cast<double>(PowerOfTen(decimals)), kMostUnits);
    const auto largest = static_cast<std::int64_t>(std::floor(scaled + 0.5));
    // Brings the units to the field's decimals first: 995 written with 1 decimal in a field of 2
    // is compared as 9950.
    if (units * PowerOfTen(decimals - written) > largest)
        return std::nullopt;
    return SOrderNumber{units, written};
}

// The point is refused here because ParseNumber with 0 decimals would still accept "5.".
std::optional<std::int64_t> ParseWholeNumber(std::string_view text, std::int64_t maximum)
{
    if (text.find('.') != std::string_view::npos)
        return std::nullopt;
    const std::optional<SOrderNumber> number = ParseNumber(text, 0, static_cast<double>(maximum));
    if (!number)
        return std::nullopt;
    return number->units;
}

std::optional<std::int64_t> ParseQuantity(std::string_view text, std::int64_t maximum)
{
    if (text.empty())
        return 0;
    return ParseWholeNumber(text, maximum);
}

// Code and name serve the refusal text alone. A quantity of 0 with an empty refusal is a valid
// reading of an empty cell, so callers must look at refusal to tell it from a failure.
SCellQuantity ReadCellQuantity(std::string_view text, const std::string& code, const std::string& name)
{
    if (const std::optional<std::int64_t> quantity = ParseQuantity(text))
        return SCellQuantity{*quantity, {}};
    return SCellQuantity{0, "申购数量无效：" + code + " " + name + "，请重新设定申购数量！"};
}

}  // namespace order_numbers
