/*
 * Paints a button by cutting one image out of a vertical strip. SetButtonBitmap stores the strip
 * and its style's image table; each paint then turns the live button state into an index and draws
 * that slice, scaled, under the caption. sizeHint shares ImageSize with the painting, so a layout
 * that follows it fits the image.
 */
#include "Common/Controls/CBitmapBtn.h"

#include "Common/Controls/DpiScale.h"

#include <QFont>
#include <QPainter>

CBitmapBtn::CBitmapBtn(QWidget* parent, int dpi) : QAbstractButton(parent), m_dpi(dpi > 0 ? dpi : 96) {}

CBitmapBtn::~CBitmapBtn() = default;

SBitmapBtnImages CBitmapBtn::ImagesOfStyle(int style)
{
    switch (style) {
    // The order is count, normal, focused, pressed, disabled: in style 10 a disabled button shows
    // image 0 again.
    case 0: return {4, 0, 1, 2, 3};
    case 10: return {3, 0, 1, 2, 0};
    case 20: return {2, 0, 0, 1, 0};
    case 30: return {2, 0, 0, 0, 1};
    case 40: return {2, 0, 1, 1, 0};
    default: return {1, 0, 0, 0, 0};
    }
}

int CBitmapBtn::ImageIndex(const SBitmapBtnImages& images, bool pressed, bool focused, bool disabled)
{
    if (pressed)
        return images.pressed;
    if (focused)
        return images.focused;
    if (disabled)
        return images.disabled;
    return images.normal;
}

void CBitmapBtn::SetButtonBitmap(int style, const QPixmap& strip, const QFont* font)
{
    // Kept as a pointer and read at each paint, so the font has to live until it is replaced or
    // the button is gone.
    m_captionFont = font;
    m_strip = strip;
    m_images = ImagesOfStyle(style);
    updateGeometry();
    update();
}

int CBitmapBtn::ImageHeight() const
{
    return m_images.count > 0 ? m_strip.height() / m_images.count : 0;
}

QSize CBitmapBtn::ImageSize() const
{
    return {ScaleByDpi(m_strip.width(), m_dpi), ScaleByDpi(ImageHeight(), m_dpi)};
}

QSize CBitmapBtn::sizeHint() const
{
    return m_strip.isNull() ? QSize(ScaleByDpi(75, m_dpi), ScaleByDpi(23, m_dpi)) : ImageSize();
}

void CBitmapBtn::paintEvent(QPaintEvent*)
{
    // Without a strip there is nothing of ours to draw.
    if (m_strip.isNull() || m_images.count == 0)
        return;
    // A strip 92 pixels high with 4 images gives 23 each, so index 2 is cut from y = 46.
    const int imageHeight = ImageHeight();
    const int index = ImageIndex(m_images, isDown(), hasFocus(), !isEnabled());
    const QRect target(QPoint(0, 0), ImageSize());
    QPainter painter(this);
    painter.drawPixmap(target, m_strip, QRect(0, index * imageHeight, m_strip.width(), imageHeight));
    if (text().isEmpty() || m_captionFont == nullptr)
        return;
    painter.setFont(*m_captionFont);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(target, Qt::AlignCenter | Qt::TextSingleLine, text());
}
