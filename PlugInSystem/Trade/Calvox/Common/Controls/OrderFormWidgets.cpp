/*
 * Builds and styles the widgets and layouts that order forms are put together from. Widgets are
 * made under the parent passed in, while the field and radio rows come back as layouts without a
 * parent, which the caller has to add to its form. The functions keep no state of their own, so
 * they can be called in whatever order a form needs.
 */
#include "Common/Controls/OrderFormWidgets.h"

#include "Common/Controls/CGradientBackground.h"
#include "Common/Controls/CStaticBtn.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <map>

namespace order_form {

QWidget* MakeBackground()
{
    return new CGradientBackground;
}

QLabel* Caption(QWidget* parent, const char* text, std::optional<COLORREF> colour)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    // A COLORREF holds red in its lowest byte and a style sheet wants red first, so the bytes are
    // written from the low end, two hex digits each: 0x00332211 gives "#112233".
    if (colour)
        label->setStyleSheet(QString("color: #%1%2%3;")
                                 .arg(*colour & 0xFF, 2, 16, QChar('0'))
                                 .arg((*colour >> 8) & 0xFF, 2, 16, QChar('0'))
                                 .arg((*colour >> 16) & 0xFF, 2, 16, QChar('0')));
    return label;
}

// The format must take exactly one double; a result over 63 characters is cut to fit the buffer.
std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// True for the empty text too, so a caller that needs a number must test for emptiness itself.
bool IsAllDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

QPushButton* MakeSubmitButton(QWidget* parent, const char* caption, bool buying)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    StyleSubmitButton(button, buying);
    return button;
}

void StyleSubmitButton(QPushButton* button, bool buying)
{
    // %2 stands twice, for the border and for the pressed ground, so both get the darker shade.
    button->setStyleSheet(QString("QPushButton { color: #FFFFFF; background: %1; border: 1px solid %2; "
                                  "padding: 3px 12px; } QPushButton:pressed { background: %2; }")
                              .arg(buying ? "#D83A2E" : "#2E7D32", buying ? "#A02018" : "#1B5E20"));
}

QGridLayout* MakeFormGrid(QWidget* view)
{
    auto* grid = new QGridLayout;
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(6);
    // The outer row is the view's own layout, so view must not have one yet. The stretch after the
    // grid takes the spare width and keeps the fields at the left.
    auto* outer = new QHBoxLayout(view);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(grid);
    outer->addStretch(1);
    return grid;
}

QHBoxLayout* FieldRow(std::initializer_list<QWidget*> widgets)
{
    auto* layout = new QHBoxLayout;
    layout->setSpacing(2);
    for (QWidget* widget : widgets)
        layout->addWidget(widget, widget == *widgets.begin() ? 1 : 0);
    return layout;
}

QHBoxLayout* MakeFractionRadios(QWidget* view, std::array<QRadioButton*, 4>& radios)
{
    static constexpr std::array kTexts{"1/2", "1/3", "1/4", "1/5"};
    auto* row = new QHBoxLayout;
    for (std::size_t i = 0; i < radios.size(); ++i) {
        radios[i] = new QRadioButton(kTexts[i], view);
        row->addWidget(radios[i]);
    }
    return row;
}

void UncheckAll(const std::array<QRadioButton*, 4>& radios)
{
    // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is off
    // for the moment of the change and on again for the next click.
    for (QRadioButton* radio : radios) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
}

void SetQuantityModeStates(CStaticBtn* button, const char* quantityLabel, COLORREF quantityColour,
                           const char* amountLabel, COLORREF amountColour, const std::optional<QFont>& font)
{
    constexpr COLORREF kFrame = 0x666666;
    std::map<int, SStaticBtnState> states;
    // Key 0 is the quantity state and key 1 the amount state; without an amount label the button
    // has a single state.
    states[0] = {quantityLabel, quantityColour, quantityColour, kFrame};
    if (amountLabel != nullptr)
        states[1] = {amountLabel, amountColour, amountColour, kFrame};
    SStaticBtnColors style;
    style.font = font;
    button->SetItems(states, style);
    // The label draws its text in a frame: room for the longer label at the font's size.
    const QFontMetrics metrics(style.font.value_or(button->font()));
    int width = 0;
    // Measured over all states, so the button keeps its width when the label switches; two average
    // characters are added for the frame.
    for (const auto& [key, state] : states)
        width = std::max(width, metrics.horizontalAdvance(QString::fromStdString(state.label)));
    button->setMinimumWidth(width + metrics.averageCharWidth() * 2);
}

}  // namespace order_form
