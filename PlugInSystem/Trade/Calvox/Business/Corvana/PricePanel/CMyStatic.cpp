#include "Business/Corvana/PricePanel/CMyStatic.h"

#include "Common/Controls/DpiScale.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

constexpr QRgb kHoverFrame = qRgb(255, 0, 0);
constexpr QRgb kHoverFill = qRgb(255, 255, 255);
constexpr double kPriceScale = 10000.0;
// The text keeps this far (at 96 dpi) from the label's sides, so the hover frame never runs
// through the first or last digit.
constexpr int kTextInset = 2;

}  // namespace

std::optional<WPARAM> PriceClickParam(std::string_view text)
{
    // The owner reads the price back from an integer; the +1 keeps a price of 0 apart from no
    // message at all.
    const std::string terminated(text);
    const auto price = static_cast<float>(std::strtod(terminated.c_str(), nullptr));
    const double scaled = std::trunc(static_cast<double>(price) * kPriceScale + 1.0);
    if (!(scaled >= std::numeric_limits<int>::min() && scaled <= std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<WPARAM>(static_cast<std::intptr_t>(static_cast<int>(scaled)));
}

CMyStatic::CMyStatic(QWidget* parent, const QFont& font, int dpi)
    : QWidget(parent), m_textInset(ScaleByDpi(kTextInset, dpi))
{
    setFont(font);
    // The label paints every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CMyStatic::SetText(const QString& text, bool clickable, bool rightAligned, QRgb colour)
{
    if (text == m_text && clickable == m_clickable && rightAligned == m_rightAligned && colour == m_colour)
        return;
    m_text = text;
    m_clickable = clickable;
    m_rightAligned = rightAligned;
    m_colour = colour;
    update();
}

void CMyStatic::Clear()
{
    if (m_text.isEmpty())
        return;
    m_text.clear();
    update();
}

void CMyStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(kBackground));
    if (m_text.isEmpty())
        return;
    if (m_hover && m_clickable) {
        painter.setPen(QColor(kHoverFrame));
        painter.setBrush(QColor(kHoverFill));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    painter.setPen(QColor(m_colour));
    const Qt::Alignment horizontal = m_rightAligned ? Qt::AlignRight : Qt::AlignLeft;
    painter.drawText(rect().adjusted(m_textInset, 0, -m_textInset, 0),
                     horizontal | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}

void CMyStatic::enterEvent(QEnterEvent* event)
{
    if (!m_hover) {
        m_hover = true;
        update();
    }
    QWidget::enterEvent(event);
}

void CMyStatic::leaveEvent(QEvent* event)
{
    if (m_hover) {
        m_hover = false;
        update();
    }
    QWidget::leaveEvent(event);
}

void CMyStatic::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Clicked(0);
}

// Not passed on: the base would take a double click for a second press.
void CMyStatic::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Clicked(1);
}

void CMyStatic::Clicked(LPARAM doubleClick)
{
    if (!m_hover || !m_clickable || m_text.isEmpty() || !m_onClick)
        return;
    if (const std::optional<WPARAM> price = PriceClickParam(m_text.toStdString()))
        m_onClick(*price, doubleClick);
}
