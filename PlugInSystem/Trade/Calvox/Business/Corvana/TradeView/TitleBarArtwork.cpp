/*
 * Paints the title bar's bitmaps in code instead of loading them. TitleBarBitmap picks a painter
 * by resource number, and each call paints a new pixmap. Button faces and icons hold two
 * 20-pixel-high states stacked vertically, normal above and pressed below, so whoever draws them
 * must select the half.
 */
#include "Business/Corvana/TradeView/TitleBarArtwork.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

QPixmap Background()
{
    QPixmap pixmap(5, 30);
    QPainter p(&pixmap);
    QLinearGradient gradient(0, 0, 0, 30);
    gradient.setColorAt(0, QColor(215, 215, 215));
    gradient.setColorAt(1, QColor(254, 254, 254));
    p.fillRect(pixmap.rect(), gradient);
    return pixmap;
}

// A face of w × 20 at y: raised (light top-left edge) or sunken (dark top-left edge).
void Face(QPainter& p, int w, int y, bool sunken)
{
    const QRect r(0, y, w, 20);
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, sunken ? QColor(200, 200, 200) : QColor(250, 250, 250));
    gradient.setColorAt(1, sunken ? QColor(228, 228, 228) : QColor(214, 214, 214));
    p.fillRect(r, gradient);
    p.setPen(sunken ? QColor(120, 120, 120) : QColor(255, 255, 255));
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    // Drawn after the top and left edges, so the shared corner pixels at bottom left and top right
    // take this colour. QRect's right and bottom lie inside the face, which keeps the lines out of
    // the neighbouring state.
    p.setPen(sunken ? QColor(255, 255, 255) : QColor(140, 140, 140));
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

QPixmap Faces(int w)
{
    QPixmap pixmap(w, 40);
    QPainter p(&pixmap);
    Face(p, w, 0, false);
    Face(p, w, 20, true);
    return pixmap;
}

enum class Sign { Minus, Rectangle, Cross };

void Icon(QPainter& p, int y, Sign sign, bool pressed)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(130, 130, 130));
    p.setBrush(pressed ? QColor(165, 165, 165) : QColor(215, 215, 215));
    // The disc is centred at (10, y + 10) and spans 1.5 to 18.5, leaving room for its smoothed
    // outline within the 20-pixel cell.
    p.drawEllipse(QRectF(1.5, y + 1.5, 17, 17));
    p.setPen(QPen(QColor(50, 50, 50), 2));
    // Without this the rectangle sign would be filled with the disc's colour.
    p.setBrush(Qt::NoBrush);
    switch (sign) {
    case Sign::Minus: p.drawLine(QPointF(6, y + 10), QPointF(14, y + 10)); break;
    case Sign::Rectangle: p.drawRect(QRectF(6, y + 6.5, 8, 7)); break;
    case Sign::Cross:
        p.drawLine(QPointF(6.5, y + 6.5), QPointF(13.5, y + 13.5));
        p.drawLine(QPointF(13.5, y + 6.5), QPointF(6.5, y + 13.5));
        break;
    }
}

QPixmap Icons(Sign sign)
{
    QPixmap pixmap(20, 40);
    // A new QPixmap has undefined content, and the icon leaves the corners around its disc
    // unpainted.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    Icon(p, 0, sign, false);
    Icon(p, 20, sign, true);
    return pixmap;
}

}  // namespace

QPixmap TitleBarBitmap(int resource)
{
    switch (resource) {
    case kTitleBackgroundBitmap: return Background();
    case kTitleFaceBitmap: return Faces(34);
    case kTitleWideFaceBitmap: return Faces(44);
    case kLockButtonFaceBitmap: return Faces(60);
    case kTitleMinusBitmap: return Icons(Sign::Minus);
    case kTitleRectangleBitmap: return Icons(Sign::Rectangle);
    case kTitleCrossBitmap: return Icons(Sign::Cross);
    // An unknown number gives a null pixmap.
    default: return {};
    }
}
