#pragma once

// Small pieces the order forms share: the form's background widget, a caption label in a
// colour, a number written with a printf format, and the digits test of typed quantities.
#include "Common/Controls/ColorRef.h"

#include <optional>
#include <string>
#include <string_view>

class QLabel;
class QWidget;

namespace order_form {

// A widget that paints the order forms' grey gradient under its children.
[[nodiscard]] QWidget* MakeBackground();
// colour: 0x00bbggrr; none keeps the style's text colour.
[[nodiscard]] QLabel* Caption(QWidget* parent, const char* text, std::optional<COLORREF> colour = std::nullopt);
[[nodiscard]] std::string Format(const char* format, double value);
[[nodiscard]] bool IsAllDigits(std::string_view text);

}  // namespace order_form
