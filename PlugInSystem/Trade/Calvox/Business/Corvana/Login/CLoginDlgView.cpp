/*
 * Keeps the texts and rectangles it is given and draws them all in paintEvent, over a background
 * pixmap cached until the size changes. The setters store text and ask for a repaint, while the
 * two label methods only append. The mouse handlers work as one small state machine: a press sets
 * m_closePressed or starts a move, and the left button's release ends either state.
 */
#include "Business/Corvana/Login/CLoginDlgView.h"

#include "Business/Corvana/Login/LoginArtwork.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

const QColor kTitleText(255, 255, 255);
const QColor kLabelText(30, 30, 30);
const QColor kStatusText(40, 70, 120);
// The footer band with the status line starts this far above the status line's top.
constexpr int kFooterAboveStatus = 6;

}  // namespace

CLoginDlgView::CLoginDlgView(QWidget* parent, const SLoginDlgLayout& layout, const QFont& normal,
                             const QFont& heading)
    : QWidget(parent), m_layout(layout), m_normal(normal), m_heading(heading)
{
    setGeometry(QRect(QPoint(0, 0), layout.client));
}

CLoginDlgView::~CLoginDlgView() = default;

void CLoginDlgView::SetTitle(const QString& title)
{
    m_title = title;
    update();
}

void CLoginDlgView::SetStatus(const QString& text)
{
    m_status = text;
    // repaint draws before it returns, so the status shows even if the caller then keeps the UI
    // thread busy; update would wait for the event loop.
    repaint(m_layout.status);
}

void CLoginDlgView::AddLabel(const QString& text, const QRect& control)
{
    m_labels.emplace_back(text, control);
}

void CLoginDlgView::AddBoxLabel(const QString& text, const QRect& box)
{
    m_boxLabels.emplace_back(text, box);
}

void CLoginDlgView::resizeEvent(QResizeEvent*)
{
    m_ground = QPixmap();
}

void CLoginDlgView::paintEvent(QPaintEvent*)
{
    // Multiplying before dividing keeps the integer scaling fine: a client height of 342 gives 6 *
    // 342 / 228 = 9, while 342 / 228 first would give 6.
    if (m_ground.size() != size())
        m_ground = LoginBackground(size(), m_layout.titleBand.height(),
                                   m_layout.status.top() - kFooterAboveStatus * m_layout.client.height() / 228);
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_ground);

    DrawLoginTitleIcon(painter, m_layout.titleIcon);
    painter.setPen(kTitleText);
    painter.setFont(m_heading);
    const QRect titleRect(m_layout.titleTextLeft, 0, m_layout.close.left() - m_layout.titleTextLeft,
                          m_layout.titleBand.height());
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_title);

    painter.setFont(m_normal);
    painter.setPen(kLabelText);
    for (const auto& [text, control] : m_labels) {
        const QRect area(0, control.top(), control.left() - m_layout.labelGap, control.height());
        painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    for (const auto& [text, box] : m_boxLabels) {
        // QRect::right() is the last column inside the box, hence the + 1. The area is three box
        // heights tall around the same centre, so text taller than the box is not clipped.
        const QRect area(box.right() + 1 + m_layout.labelGap / 2, box.top() - box.height(), width(), box.height() * 3);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }

    painter.setPen(kStatusText);
    painter.drawText(m_layout.status, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_status);
    DrawLoginBrandIcon(painter, m_layout.brandIcon);
    DrawLoginCloseButton(painter, m_layout.close, m_closePressed);
}

void CLoginDlgView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_layout.close.contains(event->position().toPoint())) {
        m_closePressed = true;
        repaint(m_layout.close);
        return;
    }
    // A press anywhere else moves the window, as on a caption.
    QWidget* top = window();
    // Once the platform has taken over the move, m_dragging stays false, so mouseMoveEvent does
    // not move the window as well.
    if (top->windowHandle() != nullptr && top->windowHandle()->startSystemMove())
        return;
    m_dragging = true;
    // The offset stays fixed during the drag: a press at (500, 300) on a window at (400, 250)
    // keeps (100, 50), so a cursor at (520, 310) puts the window at (420, 260).
    m_dragOffset = event->globalPosition().toPoint() - top->pos();
}

void CLoginDlgView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        window()->move(event->globalPosition().toPoint() - m_dragOffset);
}

void CLoginDlgView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    if (!m_closePressed)
        return;
    m_closePressed = false;
    repaint(m_layout.close);
    // The handler runs last, when the pressed state is already cleared and the button redrawn.
    if (m_layout.close.contains(event->position().toPoint()) && m_onClose)
        m_onClose();
}
