/*
 * Supplies the widgets and text helpers that order forms are built from. MakeBackground returns a
 * widget without a parent, so the caller must give it one or delete it; a Caption belongs to the
 * parent passed in.
 */
#include "Business/Pentrix/OrderEntry/OrderFormWidgets.h"

#include "Common/Controls/TradeDrawing.h"

#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace order_form {

namespace {

class CBackground final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        PaintGradientBackground(painter, rect());
    }
};

}  // namespace

QWidget* MakeBackground()
{
    return new CBackground;
}

QLabel* Caption(QWidget* parent, const char* text, std::optional<COLORREF> colour)
{
    // COLORREF keeps red in its lowest byte, so 0x000000FF becomes #ff0000; padding each part to
    // two digits keeps the style sheet colour at six.
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    if (colour)
        label->setStyleSheet(QString("color: #%1%2%3;")
                                 .arg(*colour & 0xFF, 2, 16, QChar('0'))
                                 .arg((*colour >> 8) & 0xFF, 2, 16, QChar('0'))
                                 .arg((*colour >> 16) & 0xFF, 2, 16, QChar('0')));
    return label;
}

std::string Format(const char* format, double value)
{
    // A result longer than 63 characters is cut, not overrun.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

bool IsAllDigits(std::string_view text)
{
    // An empty text passes too.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace order_form
