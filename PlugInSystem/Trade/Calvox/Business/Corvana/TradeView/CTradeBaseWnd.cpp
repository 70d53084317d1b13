#include "Business/Corvana/TradeView/CTradeBaseWnd.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr QRgb kGradientTop = qRgb(220, 220, 220);
constexpr QRgb kGradientBottom = qRgb(252, 252, 252);

}  // namespace

CTradeBaseWnd::CTradeBaseWnd(const QPixmap* banner, QWidget* parent) : QWidget(parent), m_banner(banner) {}

void CTradeBaseWnd::PaintScreenGradient(QPainter& painter, const QRect& area)
{
    if (area.isEmpty())
        return;
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, QColor(kGradientTop));
    gradient.setColorAt(1, QColor(kGradientBottom));
    painter.fillRect(area, gradient);
}

void CTradeBaseWnd::DrawBackground(QPainter& painter)
{
    QRect rest = rect();
    if (m_banner != nullptr && !m_banner->isNull()) {
        const QRect bannerArea(0, 0, width(), m_banner->height());
        painter.drawPixmap(bannerArea, *m_banner);
        rest.setTop(bannerArea.bottom() + 1);
    }
    PaintScreenGradient(painter, rest);
}

void CTradeBaseWnd::DrawContent(QPainter&) {}

void CTradeBaseWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawBackground(painter);
    DrawContent(painter);
}
