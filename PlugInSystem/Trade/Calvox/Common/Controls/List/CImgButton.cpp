/*
 * Paints a button as a picture for its state with a caption on top. SetBitmaps stores the
 * pictures, ChosenBitmap picks one at each paint, and paintEvent draws it and then the text. The
 * normal picture also determines the button's size, so SizeToBitmap has an effect only after
 * SetBitmaps has supplied one.
 */
#include "Common/Controls/List/CImgButton.h"

#include "Common/Controls/DpiScale.h"
#include "Common/Utility/PluginGlobals.h"

#include <QPainter>
#include <QPalette>

CImgButton::CImgButton(QWidget* parent) : QAbstractButton(parent) {}

CImgButton::~CImgButton() = default;

void CImgButton::SetBitmaps(const QPixmap& normal, const QPixmap& selected, const QPixmap& focused,
                            const QPixmap& disabled)
{
    m_normal = normal;
    m_selected = selected;
    m_focused = focused;
    m_disabled = disabled;
    update();
}

void CImgButton::SetTextColor(COLORREF color)
{
    m_textColor = color;
    update();
}

// At 144 dpi a picture of 40 by 20 gives 60 by 30.
QSize CImgButton::ScaledBitmapSize(QSize bitmap, int dpi)
{
    return QSize(ScaleByDpi(bitmap.width(), dpi), ScaleByDpi(bitmap.height(), dpi));
}

QRect CImgButton::BitmapPaintRect(const QRect& item, int dpi)
{
    return QRect(item.topLeft(), ScaledBitmapSize(item.size(), dpi));
}

void CImgButton::SizeToBitmap()
{
    if (!m_normal.isNull())
        resize(ScaledBitmapSize(m_normal.size(), PluginDpi()));
}

QSize CImgButton::sizeHint() const
{
    return m_normal.isNull() ? QSize(75, 23) : ScaledBitmapSize(m_normal.size(), PluginDpi());
}

// Pressed comes before focused, and focused before disabled. A state without a picture of its own
// falls through to the next test, so a pressed button with focus but no selected picture shows the
// focused one, and the normal picture is the last resort.
const QPixmap& CImgButton::ChosenBitmap() const
{
    if (isDown() && !m_selected.isNull())
        return m_selected;
    if (hasFocus() && !m_focused.isNull())
        return m_focused;
    if (!isEnabled() && !m_disabled.isNull())
        return m_disabled;
    return m_normal;
}

void CImgButton::paintEvent(QPaintEvent*)
{
    const QPixmap& bitmap = ChosenBitmap();
    // Without a picture the caption is not drawn either.
    if (bitmap.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(BitmapPaintRect(rect(), PluginDpi()), bitmap);
    // The caption centred, one pixel further right and down while pressed; '&' underlines.
    const QString caption = text();
    const QFontMetrics metrics(font());
    const QSize textSize = metrics.size(Qt::TextShowMnemonic, caption);
    const int shift = isDown() ? 1 : 0;
    const QRect item = rect();
    // In a button 80 wide, a caption 30 wide starts at 40 - 15 = 25, or at 26 while pressed.
    const QPoint at((item.left() + item.left() + item.width()) / 2 - textSize.width() / 2 + shift,
                    (item.top() + item.top() + item.height()) / 2 - textSize.height() / 2 + shift);
    painter.setPen(isEnabled() ? ColorFromRef(m_textColor) : palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(QRect(at, textSize), Qt::TextShowMnemonic, caption);
}
