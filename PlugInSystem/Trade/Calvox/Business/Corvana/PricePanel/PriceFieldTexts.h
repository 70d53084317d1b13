#pragma once

// How the price panel writes its values: the text of a price, a limit price and a volume, and
// the colour of a price against the previous close.
#include <QColor>

#include <string>
#include <string_view>

namespace price_text {

inline constexpr QRgb kPriceRed = qRgb(255, 0, 0);
inline constexpr QRgb kPriceGreen = qRgb(0, 128, 0);
inline constexpr QRgb kPriceBlue = qRgb(0, 0, 255);
inline constexpr QRgb kPriceBlack = qRgb(0, 0, 0);

// The panel's price format until the owner gives one.
inline constexpr const char* kDefaultPriceFormat = "%.2f";
// The accrued interest of a bond shows three decimals whatever the price format.
inline constexpr const char* kInterestFormat = "%.3f";

// The text of a missing value.
inline constexpr const char* kNoValue = "-";

// Whether a format can print one double: any text with at most one conversion of a float
// kind (f, e, g, a in either case, with flags, width and precision but no '*'), "%%" aside.
[[nodiscard]] bool IsPriceFormat(std::string_view format);

// value printed with format; a format that IsPriceFormat refuses is replaced by the default
// one, so an owner's format never reaches printf unchecked.
[[nodiscard]] std::string FormatPrice(double value, std::string_view format);

// "-" when the value is exactly 0, else the value formatted.
[[nodiscard]] std::string PriceText(float value, std::string_view format);
// Red above the previous close, black at it, green below (compared as floats).
[[nodiscard]] QRgb PriceColour(float value, float previousClose);
// The limit-up price: formatted when above the float epsilon and below 99999, else "-".
[[nodiscard]] std::string LimitUpText(float value, std::string_view format);
// The limit-down price and the buy and sell limits: formatted when above the float epsilon.
[[nodiscard]] std::string LimitText(float value, std::string_view format);
// The accrued interest: "-" when 0, else three decimals.
[[nodiscard]] std::string InterestText(float value);
// A volume in trading units: the shares truncated to a whole number, divided by the unit and
// rounded half away from zero; "-" for no volume or a unit that is not positive.
[[nodiscard]] std::string VolumeText(float shares, int tradingUnit);

}  // namespace price_text
