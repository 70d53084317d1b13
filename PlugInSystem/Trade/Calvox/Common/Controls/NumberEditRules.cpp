#include "Common/Controls/NumberEditRules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits and at most one '.', with at most decimals digits after it.
bool IsDecimalBody(std::string_view body, int decimals)
{
    const std::size_t point = body.find('.');
    if (point != std::string_view::npos) {
        if (body.find('.', point + 1) != std::string_view::npos)
            return false;
        if (static_cast<int>(body.size() - point - 1) > decimals)
            return false;
    }
    for (std::size_t i = 0; i < body.size(); ++i)
        if (i != point && !IsDigit(body[i]))
            return false;
    return true;
}

}  // namespace

bool IsValidPriceText(std::string_view text, int maxLength, int decimals, bool allowMinus)
{
    if (static_cast<int>(text.size()) > maxLength || (!text.empty() && text[0] == '.'))
        return false;
    if (allowMinus && !text.empty() && text[0] == '-')
        text.remove_prefix(1);
    return IsDecimalBody(text, decimals);
}

bool IsValidFloatText(std::string_view text, int maxLength, int decimals)
{
    if (!text.empty() && text[0] == '-')
        text.remove_prefix(1);
    if (static_cast<int>(text.size()) > maxLength)
        return false;
    return IsDecimalBody(text, decimals);
}

std::string FormatEditValue(double value, int decimals, int maxLength)
{
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals < 0 ? 0 : decimals, value);
    std::string text = buffer;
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
    return static_cast<std::int64_t>((value * std::pow(10.0, decimals + 1) + 5) * 0.1);
}

double EditTextValue(std::string_view text)
{
    return std::atof(std::string(text).c_str());
}
