#pragma once

// Small pieces the order forms of every plug-in share: the form's background widget, a caption
// label in a colour, a number written with a printf format, and the digits test of typed
// quantities.
#include "Common/Controls/ColorRef.h"

#include <QFont>

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

class CStaticBtn;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace order_form {

// A widget that paints the order forms' grey gradient under its children.
[[nodiscard]] QWidget* MakeBackground();
// colour: 0x00bbggrr; none keeps the style's text colour.
[[nodiscard]] QLabel* Caption(QWidget* parent, const char* text, std::optional<COLORREF> colour = std::nullopt);
[[nodiscard]] std::string Format(const char* format, double value);
[[nodiscard]] bool IsAllDigits(std::string_view text);
// The submit button: white on red for a buy, on green for a sell.
[[nodiscard]] QPushButton* MakeSubmitButton(QWidget* parent, const char* caption, bool buying);
// The same colours on a button whose side changes.
void StyleSubmitButton(QPushButton* button, bool buying);
// The grid of captions and fields at the form's left, the rest of view left to the panel and
// the holdings list.
[[nodiscard]] QGridLayout* MakeFormGrid(QWidget* view);
// A row of a form's fields: the first takes the room left, the others their own size.
[[nodiscard]] QHBoxLayout* FieldRow(std::initializer_list<QWidget*> widgets);
// The "1/2" ... "1/5" buttons in a row.
[[nodiscard]] QHBoxLayout* MakeFractionRadios(QWidget* view, std::array<QRadioButton*, 4>& radios);
// None checked (an exclusive group keeps one otherwise).
void UncheckAll(const std::array<QRadioButton*, 4>& radios);
// The quantity label that switches to amount entry: its two states (the amount's only when
// amountLabel is given) in the plug-in's font (the style's without one), wide enough for the
// longer label.
void SetQuantityModeStates(CStaticBtn* button, const char* quantityLabel, COLORREF quantityColour,
                           const char* amountLabel, COLORREF amountColour, const std::optional<QFont>& font);

}  // namespace order_form
