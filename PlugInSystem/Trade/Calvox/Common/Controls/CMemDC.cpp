/*
 * Redirects a paint into a pixmap as large as the clip, which the destructor copies to the target;
 * for a paged device Painter() is the target itself.
 */
#include "Common/Controls/CMemDC.h"

#include <QPagedPaintDevice>

CMemDC::CMemDC(QPainter& target, const QRect& clip)
    : m_target(target), m_clip(clip), m_offScreen(dynamic_cast<QPagedPaintDevice*>(target.device()) == nullptr)
{
    if (m_offScreen) {
        const qreal ratio = target.device() != nullptr ? target.device()->devicePixelRatioF() : 1.0;
        // In device pixels: a 100 x 40 clip at ratio 1.5 takes 150 x 60.
        m_bitmap = QPixmap(clip.size() * ratio);
        m_bitmap.setDevicePixelRatio(ratio);
        m_memory.emplace(&m_bitmap);
        // The bitmap's origin is the clip's top-left, so callers draw in the target's coordinates.
        m_memory->translate(-clip.topLeft());
        m_memory->setFont(target.font());
        m_memory->setPen(target.pen());
        m_memory->setRenderHints(target.renderHints());
    }
    Painter().fillRect(clip, target.background().color());
}

CMemDC::~CMemDC()
{
    if (!m_offScreen)
        return;
    // Painting on the pixmap must end before it is drawn.
    m_memory->end();
    m_target.drawPixmap(m_clip.topLeft(), m_bitmap);
}

QPainter& CMemDC::Painter()
{
    return m_offScreen ? *m_memory : m_target;
}
