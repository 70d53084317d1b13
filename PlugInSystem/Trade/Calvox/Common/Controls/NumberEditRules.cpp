/*
 * Decides which typed texts a price or number edit accepts, and turns values into edit texts and
 * into whole units for comparing. Both checks deal with length and minus themselves and leave the
 * digits, the point and the decimals to order_numbers::IsDecimalText. No function keeps state.
 */
#include "Common/Controls/NumberEditRules.h"

#include "Common/TradeHelpers/OrderNumbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

bool IsValidPriceText(std::string_view text, int maxLength, int decimals, bool allowMinus)
{
    // Measured before the minus is taken off, so with maxLength 6 "-12.345" is too long.
    if (static_cast<int>(text.size()) > maxLength || (!text.empty() && text[0] == '.'))
        return false;
    if (allowMinus && !text.empty() && text[0] == '-')
        text.remove_prefix(1);
    return order_numbers::IsDecimalText(text, decimals);
}

bool IsValidFloatText(std::string_view text, int maxLength, int decimals)
{
    if (!text.empty() && text[0] == '-')
        text.remove_prefix(1);
    if (static_cast<int>(text.size()) > maxLength)
        return false;
    return order_numbers::IsDecimalText(text, decimals);
}

std::string FormatEditValue(double value, int decimals, int maxLength)
{
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals < 0 ? 0 : decimals, value);
    std::string text = buffer;
    // Only a text with a '.' is shortened, or 1000 would lose its zeros. With maxLength 5,
    // "123.50" becomes "123.5" and "100.00" becomes "100"; digits other than trailing zeros stay,
    // even if the text is still too long.
    if (static_cast<int>(text.size()) > maxLength && text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

std::int64_t RoundHalfUpUnits(double value, int decimals)
{
    // 1.26 at 1 decimal: 126 + 5 = 131, times 0.1 is 13.1, cut to 13 units.
    return static_cast<std::int64_t>((value * std::pow(10.0, decimals + 1) + 5) * 0.1);
}

double EditTextValue(std::string_view text)
{
    return std::atof(std::string(text).c_str());
}
