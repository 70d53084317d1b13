#include "Business/Corvana/PricePanel/PriceFieldTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace price_text {
namespace {

// A limit-up price from this on means "no limit" (funds and other unlimited securities).
constexpr float kNoLimitUp = 99999.0f;
// A price text longer than this is cut; no price comes near it.
constexpr std::size_t kPriceTextCapacity = 128;

bool IsFloatConversion(char c)
{
    return c != '\0' && std::strchr("fFeEgGaA", c) != nullptr;
}

// Past a conversion's flags, width and precision (and an 'l', which changes nothing for a
// double) to its kind; npos when the conversion is not one a double may go to.
std::size_t FloatConversionEnd(std::string_view format, std::size_t at)
{
    while (at < format.size() && std::strchr("-+ #0", format[at]) != nullptr)
        ++at;
    while (at < format.size() && format[at] >= '0' && format[at] <= '9')
        ++at;
    if (at < format.size() && format[at] == '.') {
        ++at;
        while (at < format.size() && format[at] >= '0' && format[at] <= '9')
            ++at;
    }
    if (at < format.size() && format[at] == 'l')
        ++at;
    return at < format.size() && IsFloatConversion(format[at]) ? at : std::string_view::npos;
}

}  // namespace

bool IsPriceFormat(std::string_view format)
{
    if (format.find('\0') != std::string_view::npos)
        return false;
    int conversions = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        const std::size_t end = FloatConversionEnd(format, i + 1);
        if (end == std::string_view::npos || ++conversions > 1)
            return false;
        i = end;
    }
    return true;
}

std::string FormatPrice(double value, std::string_view format)
{
    const std::string checked(IsPriceFormat(format) ? format : std::string_view(kDefaultPriceFormat));
    char text[kPriceTextCapacity];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int length = std::snprintf(text, sizeof text, checked.c_str(), value);
#pragma GCC diagnostic pop
    if (length < 0)
        return {};
    return std::string(text, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof text - 1));
}

std::string PriceText(float value, std::string_view format)
{
    return value == 0.0f ? kNoValue : FormatPrice(value, format);
}

QRgb PriceColour(float value, float previousClose)
{
    if (value > previousClose)
        return kPriceRed;
    return value == previousClose ? kPriceBlack : kPriceGreen;
}

std::string LimitUpText(float value, std::string_view format)
{
    return value > std::numeric_limits<float>::epsilon() && value < kNoLimitUp ? FormatPrice(value, format) : kNoValue;
}

std::string LimitText(float value, std::string_view format)
{
    return value > std::numeric_limits<float>::epsilon() ? FormatPrice(value, format) : kNoValue;
}

std::string InterestText(float value)
{
    return value == 0.0f ? kNoValue : FormatPrice(value, kInterestFormat);
}

std::string VolumeText(float shares, int tradingUnit)
{
    if (shares == 0.0f || tradingUnit <= 0 || !std::isfinite(shares))
        return kNoValue;
    // Whole shares first; a volume beyond 64 bits is no volume a quote carries.
    const double whole = std::trunc(static_cast<double>(shares));
    const double units = std::round(whole / static_cast<double>(tradingUnit));
    const double printable =
        std::fmax(std::fmin(units, std::numeric_limits<int>::max()), std::numeric_limits<int>::min());
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(printable));
    return text;
}

}  // namespace price_text
