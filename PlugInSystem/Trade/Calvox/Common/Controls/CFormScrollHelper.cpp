/*
 * Scrolls a form by moving its child widgets, and keeps two scroll bars laid over it in step.
 * SetDisplaySize gives the content's extent and OnSize follows the window's; both lead to
 * UpdateScrollBars, which works out the page and position of each Axis. Scroll commands, thumb
 * drags and the wheel go through ScrollAxis instead. On either path the children move by the
 * opposite of the change in position, and SyncBars copies the axis state to the bars. Position and
 * the children's places must change together, or the content drifts.
 */
#include "Common/Controls/CFormScrollHelper.h"

#include "Platform/Widgets/CWidgetWnd.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kLineStep = 60;  // pixels per line command and per wheel line
constexpr int kWheelDelta = 120;
constexpr int kWheelPageStep = -1;
// Shared by every helper in the process, not kept per window.
int g_wheelLinesOverride = 0;  // 0: ask the system

int WheelScrollLines()
{
    return g_wheelLinesOverride != 0 ? g_wheelLinesOverride : QApplication::wheelScrollLines();
}

}  // namespace

CFormScrollHelper::~CFormScrollHelper()
{
    Detach();
}

void CFormScrollHelper::SetWheelScrollLines(int lines)
{
    g_wheelLinesOverride = lines;
}

void CFormScrollHelper::Attach(CWnd* window)
{
    // Drops the bars of an earlier window first. The axes are kept, so a display size set before
    // Attach takes effect at the next OnSize.
    Detach();
    m_window = window;
    QWidget* widget = CWidgetWnd::WidgetOf(window);
    if (widget == nullptr)
        return;
    m_hBar = new QScrollBar(Qt::Horizontal, widget);
    m_vBar = new QScrollBar(Qt::Vertical, widget);
    m_hBar->hide();
    m_vBar->hide();
    // A drag of the thumb arrives as thumb tracking, as from the window's own bars.
    QObject::connect(m_hBar, &QScrollBar::sliderMoved, m_hBar,
                     [this](int value) { OnHScroll(SB_THUMBTRACK, static_cast<UINT>(value)); });
    QObject::connect(m_vBar, &QScrollBar::sliderMoved, m_vBar,
                     [this](int value) { OnVScroll(SB_THUMBTRACK, static_cast<UINT>(value)); });
}

void CFormScrollHelper::Detach()
{
    // The bars are children of the window's widget, which would delete them with itself, so this
    // must run while that widget is alive. Clearing the pointers makes a second call, such as the
    // destructor's, harmless.
    delete m_hBar;
    delete m_vBar;
    m_hBar = nullptr;
    m_vBar = nullptr;
    m_window = nullptr;
}

void CFormScrollHelper::SetDisplaySize(int width, int height)
{
    m_h.display = width;
    m_v.display = height;
    if (CWidgetWnd::WidgetOf(m_window) != nullptr)
        UpdateScrollBars();
}

void CFormScrollHelper::OnSize(UINT, int, int)
{
    UpdateScrollBars();
}

void CFormScrollHelper::UpdateScrollBars()
{
    QWidget* widget = CWidgetWnd::WidgetOf(m_window);
    if (widget == nullptr)
        return;
    // Our bars lie over the client area, so the whole widget is the size the client would
    // have without scroll bars.
    const int dx = UpdateAxis(m_h, widget->width());
    // Each axis is measured against the full widget, so one bar showing does not shorten the other
    // axis.
    const int dy = UpdateAxis(m_v, widget->height());
    if (dx != 0 || dy != 0)
        MoveContent(dx, dy);
    SyncBars();
}

// Returns how far the content moves.
int CFormScrollHelper::UpdateAxis(Axis& axis, int usable)
{
    const int oldPosition = axis.position;
    if (usable < axis.display) {
        int position = axis.position;
        // Keeps the position in proportion when the window is resized: at position 100, a page
        // going from 400 to 200 gives 100 * 200 / 400 = 50, and the content moves forward by 50.
        // The product is taken in long long so that it cannot overflow an int.
        if (axis.page > 0 && usable > 0)
            position = static_cast<int>(static_cast<long long>(position) * usable / axis.page);
        position = std::clamp(position, 0, std::max(0, axis.display - usable - 1));
        axis.page = usable;
        axis.position = position;
        return oldPosition - position;
    }
    // Everything fits again: returning the old position moves the children back to where they
    // stood unscrolled.
    axis.page = 0;
    axis.position = 0;
    return oldPosition;
}

void CFormScrollHelper::OnHScroll(UINT code, UINT position)
{
    const int delta = ScrollAxis(m_h, code, position);
    if (delta != 0) {
        MoveContent(-delta, 0);
        SyncBars();
    }
}

void CFormScrollHelper::OnVScroll(UINT code, UINT position)
{
    const int delta = ScrollAxis(m_v, code, position);
    if (delta != 0) {
        MoveContent(0, -delta);
        SyncBars();
    }
}

// Returns how far the position moved.
int CFormScrollHelper::ScrollAxis(Axis& axis, UINT code, UINT position)
{
    if (axis.page == 0)
        return 0;  // the content fits: there is no bar to move
    int target = axis.position;
    switch (code) {
    case SB_LINEUP: target -= kLineStep; break;
    case SB_LINEDOWN: target += kLineStep; break;
    case SB_PAGEUP: target -= axis.page; break;
    case SB_PAGEDOWN: target += axis.page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: target = static_cast<int>(position); break;
    default: return 0;
    }
    // Limits the target to the content, so the returned delta is the distance really moved. With
    // display 600 and page 400, a line down from 180 aims at 240, stops at 200 and returns 20.
    target = std::clamp(target, 0, std::max(0, axis.display - axis.page));
    const int delta = target - axis.position;
    axis.position = target;
    return delta;
}

BOOL CFormScrollHelper::OnMouseWheel(UINT, short delta)
{
    // FALSE tells the caller that the wheel was not used, because nothing scrolls vertically.
    if (m_window == nullptr || m_v.page == 0)
        return FALSE;
    const int lines = WheelScrollLines();
    if (lines == kWheelPageStep) {
        OnVScroll(delta > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
        return TRUE;
    }
    // Three lines per notch make one step of 60 pixels: 3 * (120 / 120) / 3 = 1, and a delta of
    // 240 gives 2. Smaller results, as from a delta below a full notch, are raised to 1.
    const int steps = std::max(1, lines * (std::abs(delta) / kWheelDelta) / 3);
    for (int i = 0; i < steps; ++i)
        OnVScroll(delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    return TRUE;
}

void CFormScrollHelper::MoveContent(int dx, int dy)
{
    QWidget* widget = CWidgetWnd::WidgetOf(m_window);
    if (widget == nullptr)
        return;
    // Only direct children are moved, since their own children travel with them. The two bars are
    // children too and must stay at the edges.
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child != nullptr && child != m_hBar && child != m_vBar)
            child->move(child->pos() + QPoint(dx, dy));
    }
}

void CFormScrollHelper::SyncBars()
{
    QWidget* widget = CWidgetWnd::WidgetOf(m_window);
    if (widget == nullptr || m_hBar == nullptr)
        return;
    const int thickness = widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const auto sync = [](QScrollBar* bar, const Axis& axis) {
        bar->setVisible(axis.page > 0);
        bar->setRange(0, std::max(0, axis.display - axis.page));
        bar->setPageStep(axis.page);
        bar->setValue(axis.position);
    };
    sync(m_hBar, m_h);
    sync(m_vBar, m_v);
    // When both bars show, each stops short by the other's thickness, which leaves the corner
    // free.
    m_hBar->setGeometry(0, widget->height() - thickness, widget->width() - (m_v.page > 0 ? thickness : 0), thickness);
    m_vBar->setGeometry(widget->width() - thickness, 0, thickness, widget->height() - (m_h.page > 0 ? thickness : 0));
    // Children created after the bars would otherwise cover them.
    m_hBar->raise();
    m_vBar->raise();
}
