/*
 * Lends the stored callback a painter that lives for one paint event.
 */
#include "Common/Controls/CPaintedGround.h"

#include <QPainter>

void CPaintedGround::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_paint(painter);
}
