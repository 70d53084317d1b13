#include "Business/Corvana/TradeView/CTradeViewWidget.h"

#include "Business/Corvana/TradeView/CTradeBaseWnd.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr QRgb kSplitterColour = qRgb(240, 240, 240);

// The splitter's drag line: one dotted black pixel column above every child, so the user sees
// where the tree will end without the children being laid out on every move.
class CDragLine final : public QWidget {
public:
    explicit CDragLine(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawLine(0, 0, 0, height());
    }
};

}  // namespace

CTradeViewWidget::CTradeViewWidget(QWidget* parent) : QWidget(parent), m_dragLine(new CDragLine(this))
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool CTradeViewWidget::IsDragLineShown() const
{
    return !m_dragLine->isHidden();
}

void CTradeViewWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CTradeBaseWnd::PaintScreenGradient(painter, rect());
    painter.fillRect(m_splitter, QColor(kSplitterColour));
}

void CTradeViewWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_splitter.contains(event->position().toPoint())) {
        m_dragging = true;
        setCursor(Qt::SizeHorCursor);
        grabMouse();
    }
    QWidget::mousePressEvent(event);
}

void CTradeViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_dragging || m_splitter.contains(point))
        setCursor(Qt::SizeHorCursor);
    else
        unsetCursor();
    if (m_dragging) {
        m_dragLine->setGeometry(point.x(), m_splitter.top(), 1, m_splitter.height());
        m_dragLine->raise();
        m_dragLine->show();
    }
    QWidget::mouseMoveEvent(event);
}

void CTradeViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragLine->hide();
        m_dragging = false;
        releaseMouse();
        unsetCursor();
        // Last: the view lays out the children anew, and this widget's splitter with them.
        if (m_dropped)
            m_dropped(event->position().toPoint().x());
    }
    QWidget::mouseReleaseEvent(event);
}
