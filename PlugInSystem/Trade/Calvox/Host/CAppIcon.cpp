#include "Host/CAppIcon.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

namespace {

// The program has no image files: its icon is drawn, a rising line on the brand's red, at the
// two sizes a window uses (large and small).
QPixmap DrawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(192, 32, 40));
    painter.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
    QPen pen(Qt::white);
    pen.setWidthF(size / 10.0);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const double m = size / 5.0;
    const QPointF points[] = {{m, size - m}, {size * 0.42, size * 0.55}, {size * 0.58, size * 0.68}, {size - m, m}};
    painter.drawPolyline(points, 4);
    return pixmap;
}

}  // namespace

const QIcon& CAppIcon::Icon()
{
    static const QIcon icon = [] {
        QIcon made;
        made.addPixmap(DrawIcon(32));
        made.addPixmap(DrawIcon(16));
        return made;
    }();
    return icon;
}
