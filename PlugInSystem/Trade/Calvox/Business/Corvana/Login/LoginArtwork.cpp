/*
 * Paints the dialog's pictures from gradients and simple shapes instead of image files.
 * LoginBackground and LoginButtonStrip return new pixmaps, while the icon functions draw into the
 * caller's painter and restore its state afterwards. Sizes inside the icons are fractions of the
 * given rectangle, so they follow the dpi scaling of the layout.
 */
#include "Business/Corvana/Login/LoginArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

const QColor kTitleTop(31, 95, 168);
const QColor kTitleBottom(60, 134, 214);
const QColor kBodyTop(255, 255, 255);
const QColor kBodyBottom(226, 237, 250);
const QColor kFooter(238, 243, 249);
const QColor kFooterLine(201, 215, 232);
const QColor kButtonTop(250, 252, 255);
const QColor kButtonBottom(214, 228, 245);
const QColor kButtonEdge(120, 150, 190);

void FillVertical(QPainter& painter, const QRect& rect, const QColor& top, const QColor& bottom)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(rect, gradient);
}

void DrawButtonImage(QPainter& painter, const QRect& rect, const QColor& top, const QColor& bottom, const QColor& edge)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath outline;
    // Half a pixel inwards puts the 1-pixel edge on pixel centres: it stays sharp and inside its
    // own image, without spilling into the neighbour in the strip.
    outline.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillPath(outline, gradient);
    painter.setPen(QPen(edge, 1));
    painter.drawPath(outline);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace

QPixmap LoginBackground(QSize client, int titleHeight, int footerTop)
{
    QPixmap ground(client);
    ground.fill(Qt::white);
    QPainter painter(&ground);
    FillVertical(painter, QRect(0, 0, client.width(), titleHeight), kTitleTop, kTitleBottom);
    // The three bands meet without a gap: the body fills from titleHeight to footerTop, and the
    // footer takes the rest of the client height.
    FillVertical(painter, QRect(0, titleHeight, client.width(), footerTop - titleHeight), kBodyTop, kBodyBottom);
    painter.fillRect(QRect(0, footerTop, client.width(), client.height() - footerTop), kFooter);
    // Drawn after the footer, as it covers the footer's top pixel row.
    painter.fillRect(QRect(0, footerTop, client.width(), 1), kFooterLine);
    return ground;
}

QPixmap LoginButtonStrip(QSize image)
{
    QPixmap strip(image.width(), image.height() * 4);
    // A new pixmap has undefined content, and the rounded outlines leave the corners unpainted, so
    // these must start out transparent.
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    // The index is the button state, and the order of the four draws must match the strip's order.
    // With images 22 high, the pressed one (index 2) starts at 44.
    auto at = [&](int index) { return QRect(QPoint(0, index * image.height()), image); };
    DrawButtonImage(painter, at(0), kButtonTop, kButtonBottom, kButtonEdge);
    DrawButtonImage(painter, at(1), QColor(255, 255, 255), QColor(196, 220, 248), QColor(40, 110, 200));
    DrawButtonImage(painter, at(2), QColor(190, 210, 236), QColor(232, 240, 250), QColor(40, 110, 200));
    DrawButtonImage(painter, at(3), QColor(244, 244, 244), QColor(222, 222, 222), QColor(180, 180, 180));
    return strip;
}

void DrawLoginCloseButton(QPainter& painter, const QRect& rect, bool pressed)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (pressed) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(200, 60, 50));
        painter.drawRoundedRect(QRectF(rect), 3, 3);
    }
    // For a button 18 wide the inset is 5.4 on each side, which leaves a cross 7.2 wide with a pen
    // of 2. Below 13.5 pixels the pen stays at 1.5, so the cross doesn't fade on small buttons.
    const qreal inset = rect.width() * 0.3;
    const QRectF cross = QRectF(rect).adjusted(inset, inset, -inset, -inset);
    painter.setPen(QPen(Qt::white, std::max(1.5, rect.width() / 9.0), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
    painter.restore();
}

void DrawLoginTitleIcon(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5));
    // A rising line of prices.
    const QRectF inner = QRectF(rect).adjusted(rect.width() * 0.22, rect.height() * 0.28, -rect.width() * 0.22,
                                               -rect.height() * 0.28);
    painter.setPen(QPen(kTitleTop, std::max(1.2, rect.width() / 10.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // y grows downwards, so the line starts at the bottom left, climbs to half the height, dips to
    // a quarter and ends at the top right.
    const QPointF points[] = {inner.bottomLeft(), QPointF(inner.left() + inner.width() * 0.35, inner.center().y()),
                              QPointF(inner.left() + inner.width() * 0.6, inner.bottom() - inner.height() * 0.25),
                              inner.topRight()};
    painter.drawPolyline(points, 4);
    painter.restore();
}

void DrawLoginBrandIcon(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A row of bars that climb, in the title's blues.
    const int bars = 6;
    const qreal step = rect.width() / static_cast<qreal>(bars);
    for (int i = 0; i < bars; ++i) {
        // The heights run from 0.35 of the rectangle for the first bar to 0.35 + 0.13 * 5 = 1.0
        // for the last; more bars at this slope would rise above the rectangle.
        const qreal h = rect.height() * (0.35 + 0.13 * i);
        // QRect::bottom() is the last row inside the rectangle, so 1 is added to stand the bars on
        // its lower edge. Each bar takes the middle 60% of its step: at a step of 8 it is 4.8 wide
        // with 3.2 to the next.
        const QRectF bar(rect.left() + i * step + step * 0.2, rect.bottom() + 1 - h, step * 0.6, h);
        painter.fillRect(bar, i % 2 == 0 ? kTitleTop : kTitleBottom);
    }
    painter.restore();
}
