/*
 * Paints the tree's icons in memory and hands them out by index. The first valid request draws the
 * whole strip into a static array, and later ones are served from there.
 */
#include "Business/Corvana/TradeView/TreeImages.h"

#include <QPainter>
#include <QPixmap>

#include <array>

namespace {

constexpr int kSide = 16;

// An index without a case stays fully transparent, so it still yields a 16 × 16 icon that keeps
// its space, unlike the empty icon for an index outside the strip.
QPixmap Draw(int index)
{
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case 4:  // closed folder
    case 5:  // open folder
        p.setPen(QColor(150, 110, 20));
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(2, 5, 12, 8);
        p.drawRect(2, 3, 5, 2);
        // The open folder is the closed one with a lighter, slanted front painted over it.
        if (index == 5) {
            p.setBrush(QColor(250, 225, 140));
            p.drawPolygon(QPolygon({QPoint(4, 8), QPoint(15, 8), QPoint(13, 13), QPoint(2, 13)}));
        }
        break;
    case 6:   // a page
    case 12:  // a page with a clock face
        p.setPen(QColor(90, 90, 90));
        p.setBrush(Qt::white);
        p.drawRect(3, 2, 10, 12);
        p.drawLine(5, 5, 11, 5);
        p.drawLine(5, 8, 11, 8);
        if (index == 12) {
            p.setBrush(QColor(120, 170, 230));
            p.drawEllipse(7, 8, 7, 7);
        }
        break;
    case 7:  // buy: red arrow up
    case 8:  // sell: green arrow down
    {
        const QColor colour = index == 7 ? QColor(210, 30, 30) : QColor(20, 150, 40);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // The sell arrow is the buy arrow mirrored top to bottom (y becomes 16 − y): the tip at
        // (8, 2) moves to (8, 14).
        if (index == 7)
            p.drawPolygon(QPolygon({QPoint(8, 2), QPoint(14, 9), QPoint(10, 9), QPoint(10, 14), QPoint(6, 14),
                                    QPoint(6, 9), QPoint(2, 9)}));
        else
            p.drawPolygon(QPolygon({QPoint(8, 14), QPoint(14, 7), QPoint(10, 7), QPoint(10, 2), QPoint(6, 2),
                                    QPoint(6, 7), QPoint(2, 7)}));
        break;
    }
    case 10:  // cancel: a cross in a circle
        // No brush is set, so the circle stays see-through.
        p.setPen(QPen(QColor(180, 40, 40), 2));
        p.drawEllipse(2, 2, 12, 12);
        p.drawLine(5, 5, 11, 11);
        p.drawLine(11, 5, 5, 11);
        break;
    default: break;
    }
    return pixmap;
}

}  // namespace

QIcon TreeImage(int index)
{
    if (index < 0 || index >= kTreeImageCount)
        return {};
    // Drawing waits for the first call because a QPixmap needs the running GUI application. The
    // flag has no lock, so calls belong on the GUI thread.
    static std::array<QIcon, kTreeImageCount> strip;
    static bool drawn = false;
    if (!drawn) {
        for (int i = 0; i < kTreeImageCount; ++i)
            strip[static_cast<std::size_t>(i)] = QIcon(Draw(i));
        drawn = true;
    }
    return strip[static_cast<std::size_t>(index)];
}
