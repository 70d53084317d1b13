#include "Business/Corvana/TradeView/CTradeViewWidget.h"

#include "Business/Corvana/TradeView/CTradeBaseWnd.h"
#include "Business/Corvana/TradeView/CTradeView.h"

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

CTradeViewWidget::CTradeViewWidget(CTradeView* view) : m_view(view), m_dragLine(new CDragLine(this))
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CTradeViewWidget::ShowDragLine(int x, int top, int bottom)
{
    m_dragLine->setGeometry(x, top, 1, bottom - top);
    m_dragLine->raise();
    m_dragLine->show();
}

void CTradeViewWidget::HideDragLine()
{
    m_dragLine->hide();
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
    if (m_view != nullptr && event->button() == Qt::LeftButton)
        m_view->OnLButtonDown(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

void CTradeViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_view != nullptr)
        m_view->OnMouseMove(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void CTradeViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_view != nullptr && event->button() == Qt::LeftButton)
        m_view->OnLButtonUp(event->position().toPoint());
    QWidget::mouseReleaseEvent(event);
}
