/*
 * Keeps the gradient in a pixmap of device-pixel size, redrawn when the size or pixel ratio
 * changes it, and copies only the area being repainted.
 */
#include "Common/Controls/CGradientBackground.h"

#include "Common/Controls/TradeDrawing.h"

#include <QPaintEvent>
#include <QPainter>

void CGradientBackground::paintEvent(QPaintEvent* event)
{
    const qreal ratio = devicePixelRatioF();
    if (m_cache.isNull() || m_cache.size() != size() * ratio) {
        m_cache = QPixmap(size() * ratio);
        m_cache.setDevicePixelRatio(ratio);
        QPainter cachePainter(&m_cache);
        PaintGradientBackground(cachePainter, rect());
    }
    QPainter painter(this);
    // The source rectangle is in device pixels: at ratio 2, a target at (10, 20) reads from (20,
    // 40).
    painter.drawPixmap(event->rect(), m_cache,
                       QRectF(QPointF(event->rect().topLeft()) * ratio, QSizeF(event->rect().size()) * ratio));
}
