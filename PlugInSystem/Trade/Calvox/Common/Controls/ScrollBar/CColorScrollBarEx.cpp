/*
 * Turns mouse, timer and menu input into scroll codes and paints the bar from the same layout.
 * Input is tested against Parts(), which is worked out afresh from m_state at each call, and goes
 * out through Report, which sends it to the notify window or hands it to OwnScroll. m_pressed and
 * m_trackPaging record what a held button is doing; OnRepeat reads them on each tick, and
 * StopRepeat clears them together with the timer. A new tracking position must be in m_state
 * before its report goes out.
 */
#include "Common/Controls/ScrollBar/CColorScrollBarEx.h"

#include "Common/Controls/CControlTimer.h"
#include "Common/Controls/CMemDC.h"
#include "Common/Controls/ScrollBar/IGradientFiller.h"
#include "Common/Controls/ScrollBar/IUITheme.h"
#include "Platform/WindowMessages.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>

namespace {

// A colour not given yet; the colour query answers it.
constexpr COLORREF kColorNotSet = 0x80000000;
constexpr int kDefaultThickness = 17;
constexpr int kTriangleWidth = 10;
constexpr int kChevronWidth = 8;
// Measured along the bar, while the two widths above run across it.
constexpr int kGlyphHeight = 5;

struct SMenuEntry {
    int command;
    const char* vertical;
    const char* horizontal;
};

// Command 0 marks a separator, which works because the real commands start at 1.
constexpr SMenuEntry kMenu[] = {
    {CColorScrollBarEx::kScrollHere, "滚动到此", "滚动到此"},
    {0, nullptr, nullptr},
    {CColorScrollBarEx::kScrollTop, "顶部", "左边缘"},
    {CColorScrollBarEx::kScrollBottom, "底部", "右边缘"},
    {0, nullptr, nullptr},
    {CColorScrollBarEx::kScrollPageUp, "向上翻页", "向左翻页"},
    {CColorScrollBarEx::kScrollPageDown, "向下翻页", "向右翻页"},
    {0, nullptr, nullptr},
    {CColorScrollBarEx::kScrollLineUp, "向上滚动", "向左滚动"},
    {CColorScrollBarEx::kScrollLineDown, "向下滚动", "向右滚动"},
};

COLORREF RefOf(const QColor& c)
{
    return RgbRef(c.red(), c.green(), c.blue());
}

// A channel tenths of the way from white to c: 8 gives (8c + 510) / 10.
int LightenChannel(int c, int tenths)
{
    return (tenths * c + (10 - tenths) * 255) / 10;
}

QColor Lighten(COLORREF color, int tenths)
{
    const QColor c = ColorFromRef(color);
    return QColor(LightenChannel(c.red(), tenths), LightenChannel(c.green(), tenths), LightenChannel(c.blue(), tenths));
}

// An arrow around a box's centre: a filled triangle, or chevron lines, pointing along the bar.
void PaintArrow(QPainter& painter, const QRect& box, bool vertical, bool forward, bool chevron, const QColor& color)
{
    const int width = chevron ? kChevronWidth : kTriangleWidth;
    // QRectF keeps the half pixel that QRect::center() would round away, so the arrow stays
    // symmetrical in boxes of even size.
    const QPointF centre = QRectF(box).center();
    const double half = width / 2.0;
    const double tip = forward ? kGlyphHeight / 2.0 : -kGlyphHeight / 2.0;
    // Along the bar the tip leads; across it the base spreads.
    auto at = [&](double along, double across) {
        return vertical ? QPointF(centre.x() + across, centre.y() + along)
                        : QPointF(centre.x() + along, centre.y() + across);
    };
    // For a vertical forward triangle, half is 5 and tip is 2.5, so the points lie at (-5, -2.5),
    // (0, 2.5) and (5, -2.5) from the centre: an arrow pointing down.
    const QPointF points[3] = {at(-tip, -half), at(tip, 0), at(-tip, half)};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (chevron) {
        painter.setPen(QPen(color, 1.5));
        painter.drawPolyline(points, 3);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPolygon(points, 3);
    }
    painter.restore();
}

}  // namespace

CColorScrollBarEx::CColorScrollBarEx(bool vertical, QWidget* parent)
    : QWidget(parent), m_vertical(vertical), m_timer(std::make_unique<CControlTimer>([this] { OnRepeat(); }))
{
    // paintEvent fills the whole client area, so Qt need not clear it first, which would flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Defined here because unique_ptr needs the complete CControlTimer to delete it, and the header
// only declares that class. As the last member, the timer is destroyed before the state its
// callback uses.
CColorScrollBarEx::~CColorScrollBarEx() = default;

void CColorScrollBarEx::SetTheme(IUITheme* theme)
{
    // Only the pointer is kept, and both layout and painting read it, so the theme must outlive
    // the bar or be replaced with null.
    m_theme = theme;
    update();
}

void CColorScrollBarEx::SetThumbColor(COLORREF color)
{
    m_thumbColor = color;
    update();
}

QSize CColorScrollBarEx::sizeHint() const
{
    return m_vertical ? QSize(kDefaultThickness, 100) : QSize(100, kDefaultThickness);
}

// ---- requests -----------------------------------------------------------------------------

BOOL CColorScrollBarEx::SetPos(int position, BOOL redraw)
{
    // With redraw FALSE the position changes silently; a report needs both a true answer from
    // m_state and redraw. The caller gets TRUE either way.
    if (m_state.SetPos(position) && redraw) {
        // repaint() draws at once, where update() would wait for the event loop, so the bar shows
        // the new position before the receiver runs.
        repaint();
        m_state.SetTrackPos(m_state.GetPos());
        Report(SB_THUMBPOSITION, m_state.GetPos());
    }
    return TRUE;
}

// Unlike SetPos, a change of range sends no report; the caller learns the position from the return
// value.
int CColorScrollBarEx::SetRange(int minimum, int maximum, BOOL redraw)
{
    bool changed = false;
    const int position = m_state.SetRange(minimum, maximum, &changed);
    if (changed && redraw)
        repaint();
    return position;
}

void CColorScrollBarEx::GetRange(int* minimum, int* maximum) const
{
    if (minimum != nullptr)
        *minimum = m_state.Info().nMin;
    if (maximum != nullptr)
        *maximum = m_state.Info().nMax;
}

BOOL CColorScrollBarEx::SetScrollInfo(const SCROLLINFO& info, BOOL redraw)
{
    if (m_state.SetScrollInfo(info) && redraw)
        repaint();
    return TRUE;
}

BOOL CColorScrollBarEx::GetScrollInfo(SCROLLINFO* info) const
{
    return m_state.GetScrollInfo(info) ? TRUE : FALSE;
}

// ---- reports and own scrolling --------------------------------------------------------------

void CColorScrollBarEx::Report(UINT code, int position)
{
    // MAKEWPARAM puts the code in the low word and just the low 16 bits of the position in the
    // high word, as the system's own messages do: 70000 arrives as 4464. The zero lParam is what a
    // window's built-in scroll bars send, so it does not identify this bar.
    if (m_notify != kNullHwnd) {
        (void)plat::SendMessage(m_notify, m_vertical ? WM_VSCROLL : WM_HSCROLL,
                                MAKEWPARAM(code, static_cast<UINT>(position)), 0);
        return;
    }
    OwnScroll(code, position);
}

void CColorScrollBarEx::OwnScroll(UINT code, int position)
{
    // With a notify window the owner sets the position itself.
    if (m_notify != kNullHwnd)
        return;
    if (m_report) {
        m_report(code, position);
        return;
    }
    const int before = m_state.GetPos();
    // Only the code is passed on. SetPos, thumb drags and the "scroll here" command have already
    // stored their position as the tracking position in m_state.
    if (!m_state.Scroll(code))
        return;
    if (m_changed)
        m_changed(before, m_state.GetPos());
    update();
}

void CColorScrollBarEx::RunMenuCommand(int command, int along)
{
    switch (command) {
    case kScrollHere: {
        const int position = ScrollHerePosition(along, Parts(), m_vertical, m_state.Info());
        m_state.SetTrackPos(position);
        Report(SB_THUMBTRACK, position);
        break;
    }
    case kScrollTop: Report(SB_TOP, GetPos()); break;
    case kScrollBottom: Report(SB_BOTTOM, GetPos()); break;
    case kScrollPageUp: Report(SB_PAGEUP, GetPos()); break;
    case kScrollPageDown: Report(SB_PAGEDOWN, GetPos()); break;
    case kScrollLineUp: Report(SB_LINEUP, GetPos()); break;
    case kScrollLineDown: Report(SB_LINEDOWN, GetPos()); break;
    default: break;
    }
}

// ---- mouse --------------------------------------------------------------------------------

SScrollBarParts CColorScrollBarEx::Parts() const
{
    return ScrollBarLayout(size(), m_vertical, m_state.Info(), Flag(IUITheme::kFlagRoundedThumb));
}

int CColorScrollBarEx::Along(QPoint point) const
{
    return m_vertical ? point.y() : point.x();
}

bool CColorScrollBarEx::ThumbReachedPointer() const
{
    // An empty thumb counts as reached; otherwise track paging would tick on until the button is
    // released, with no thumb to arrive.
    const QRect thumb = Parts().thumb;
    return thumb.isEmpty() || thumb.contains(m_pointer);
}

void CColorScrollBarEx::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const SScrollBarParts parts = Parts();
    // Ends whatever an earlier press left running, so two modes cannot be active together.
    StopRepeat();
    if (parts.first.contains(point)) {
        // Set before the report, so a repaint during the receiver's handler already shows the
        // arrow pressed. The first step comes at once and the timer adds one per 100 ms: holding
        // for 350 ms gives about four steps.
        m_pressed = kPressedFirst;
        Report(SB_LINEUP, GetPos());
        m_timer->Start(kRepeatTimerId, kArrowRepeatMs);
    } else if (parts.second.contains(point)) {
        m_pressed = kPressedSecond;
        Report(SB_LINEDOWN, GetPos());
        m_timer->Start(kRepeatTimerId, kArrowRepeatMs);
    } else if (parts.thumb.contains(point)) {
        m_pressed = kPressedThumb;
        // The distance from the thumb's start to the pointer, so the thumb does not jump when
        // dragged: a press at 45 on a thumb starting at 40 keeps 5.
        m_thumbOffset = Along(point) - Along(parts.thumb.topLeft());
        m_dragRange = m_state.Info().nMax - m_state.Info().nMin;
    } else {
        // Nothing at the press itself: the track pages on the ticks.
        m_trackPaging = true;
        m_pointer = point;
        m_timer->Start(kRepeatTimerId, kTrackRepeatMs);
    }
    update();
}

void CColorScrollBarEx::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_pressed & kPressedThumb) {
        const int range = m_state.Info().nMax - m_state.Info().nMin;
        // The range may change during a drag, for instance when the receiver adds rows. The offset
        // is then scaled by new range over old, so 6 at range 100 becomes 12 at range 200. The
        // zero test prevents a division by zero, and long long keeps the product from overflowing.
        if (range != m_dragRange && m_dragRange != 0) {
            m_thumbOffset = static_cast<int>(static_cast<long long>(m_thumbOffset) * range / m_dragRange);
            m_dragRange = range;
        }
        const int position =
            ThumbDragPosition(Along(point), m_thumbOffset, Parts(), size(), m_vertical, m_state.Info());
        // Stored before painting and reporting, so both work with the new position.
        m_state.SetTrackPos(position);
        repaint();
        Report(SB_THUMBTRACK, position);
    } else if (m_trackPaging) {
        m_pointer = point;
    }
}

void CColorScrollBarEx::mouseReleaseEvent(QMouseEvent*)
{
    // A released thumb reports nothing more.
    StopRepeat();
}

// Qt delivers the second press of a quick pair as a double click instead of a press, so without
// this handler fast clicking on an arrow would lose steps. It starts no repeat.
void CColorScrollBarEx::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_trackPaging)
        return;
    const QPoint point = event->position().toPoint();
    const SScrollBarParts parts = Parts();
    if (parts.first.contains(point))
        Report(SB_LINEUP, GetPos());
    else if (parts.second.contains(point))
        Report(SB_LINEDOWN, GetPos());
}

void CColorScrollBarEx::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    for (const SMenuEntry& entry : kMenu) {
        if (entry.command == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromUtf8(m_vertical ? entry.vertical : entry.horizontal));
        action->setData(entry.command);
    }
    // Taken from the place where the menu was asked for; by the time a command is chosen the
    // pointer has moved onto the menu.
    const int along = Along(event->pos());
    // exec() blocks until the menu closes and answers null when it is dismissed. The action
    // belongs to the menu, so it is read while the menu still exists.
    if (const QAction* chosen = menu.exec(event->globalPos()))
        RunMenuCommand(chosen->data().toInt(), along);
}

void CColorScrollBarEx::OnRepeat()
{
    // Arrow repeats ignore where the pointer is and go on after it leaves the box, until
    // StopRepeat.
    if (m_pressed & kPressedFirst) {
        Report(SB_LINEUP, GetPos());
    } else if (m_pressed & kPressedSecond) {
        Report(SB_LINEDOWN, GetPos());
    } else if (m_trackPaging) {
        // Checked before each page, so paging ends on the tick after the thumb arrives under the
        // pointer.
        if (ThumbReachedPointer()) {
            StopRepeat();
            return;
        }
        const QRect thumb = Parts().thumb;
        // With a thumb starting at 40, a pointer at 100 pages down and one at 20 pages up.
        Report(Along(m_pointer) >= Along(thumb.topLeft()) ? SB_PAGEDOWN : SB_PAGEUP, GetPos());
    }
}

void CColorScrollBarEx::StopRepeat()
{
    m_timer->Stop();
    m_trackPaging = false;
    // Only a pressed part is painted differently, so ending track paging alone needs no repaint.
    if (m_pressed != 0) {
        m_pressed = 0;
        update();
    }
}

// ---- painting -----------------------------------------------------------------------------

COLORREF CColorScrollBarEx::Color(int id) const
{
    // A theme answers for every id, and the colour query is then not asked.
    if (m_theme != nullptr)
        return m_theme->GetColor(id);
    const bool lines = id == IUITheme::kColorBorder || id == IUITheme::kColorArrowGlyph;
    if (id == IUITheme::kColorGrip)
        return kColorNotSet;
    // Without a theme there are just two colours: border and arrow glyph use 1, while background,
    // arrow box and pressed arrow share 0. A query may answer kColorNotSet to get the palette's
    // colour.
    const int which = lines ? 1 : 0;
    COLORREF color = m_colorQuery ? m_colorQuery(which) : kColorNotSet;
    if (color == kColorNotSet)
        color = RefOf(palette().color(lines ? QPalette::Dark : QPalette::Button));
    return color;
}

bool CColorScrollBarEx::Flag(int id) const
{
    if (m_theme != nullptr)
        return m_theme->GetFlag(id) != FALSE;
    // Without a theme the thumb is raised and square, and the arrows are filled triangles.
    return id == IUITheme::kFlagRaisedThumb;
}

void CColorScrollBarEx::paintEvent(QPaintEvent* event)
{
    QPainter target(this);
    CMemDC memory(target, event->rect());
    QPainter& painter = memory.Painter();
    const SScrollBarParts parts = Parts();
    const bool chevron = Flag(IUITheme::kFlagChevronArrows);
    const QColor border = ColorFromRef(Color(IUITheme::kColorBorder));

    painter.fillRect(parts.client, ColorFromRef(Color(IUITheme::kColorBackground)));
    painter.setPen(border);
    // drawRect() with a one-pixel pen reaches one pixel beyond the rectangle's size, so it is
    // shrunk by one to keep the right and bottom edges visible.
    painter.drawRect(parts.client.adjusted(0, 0, -1, -1));
    if (chevron) {
        // A line between each arrow box and the track.
        if (m_vertical) {
            painter.drawLine(0, parts.first.bottom(), width() - 1, parts.first.bottom());
            painter.drawLine(0, parts.second.top(), width() - 1, parts.second.top());
        } else {
            painter.drawLine(parts.first.right(), 0, parts.first.right(), height() - 1);
            painter.drawLine(parts.second.left(), 0, parts.second.left(), height() - 1);
        }
    }
    const QColor glyph = ColorFromRef(Color(IUITheme::kColorArrowGlyph));
    const QColor box = ColorFromRef(Color(IUITheme::kColorArrowBox));
    const QColor pressed = ColorFromRef(Color(IUITheme::kColorArrowPressed));
    // The inset of one pixel spares the border and the separator lines drawn before.
    painter.fillRect(parts.first.adjusted(1, 1, -1, -1), (m_pressed & kPressedFirst) ? pressed : box);
    painter.fillRect(parts.second.adjusted(1, 1, -1, -1), (m_pressed & kPressedSecond) ? pressed : box);
    PaintArrow(painter, parts.first, m_vertical, false, chevron, glyph);
    PaintArrow(painter, parts.second, m_vertical, true, chevron, glyph);

    const QRect thumb = parts.thumb;
    if (thumb.isEmpty())
        return;
    painter.save();
    if (Flag(IUITheme::kFlagRoundedThumb)) {
        const double radius = (m_vertical ? thumb.width() : thumb.height()) / 4.0;
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(thumb), radius, radius);
        // The clip also cuts the fills and lines that follow, until restore() removes it.
        painter.setClipPath(rounded);
    }
    IGradientFiller* filler = m_theme != nullptr ? m_theme->GetGradientFiller(m_vertical) : nullptr;
    if (filler != nullptr)
        filler->Fill(painter, thumb, m_vertical);
    else
        painter.fillRect(thumb, box);
    if (Flag(IUITheme::kFlagRaisedThumb)) {
        painter.fillRect(thumb, Lighten(m_thumbColor, 8));
        painter.fillRect(thumb.adjusted(2, 2, -2, -2), Lighten(m_thumbColor, 7));
        painter.setPen(Lighten(m_thumbColor, 6));
        painter.drawLine(thumb.topLeft(), thumb.topRight());
        painter.drawLine(thumb.topLeft(), thumb.bottomLeft());
        painter.setPen(Lighten(m_thumbColor, 7));
        painter.drawLine(thumb.topLeft() + QPoint(1, 1), thumb.topRight() + QPoint(-1, 1));
        painter.drawLine(thumb.topLeft() + QPoint(1, 1), thumb.bottomLeft() + QPoint(1, -1));
    } else if (const COLORREF grip = Color(IUITheme::kColorGrip); grip != kColorNotSet) {
        // One line across the bar near each end of the thumb, two pixels in.
        painter.setPen(ColorFromRef(grip));
        if (m_vertical) {
            painter.drawLine(thumb.left() + 2, thumb.top() + 2, thumb.right() - 2, thumb.top() + 2);
            painter.drawLine(thumb.left() + 2, thumb.bottom() - 2, thumb.right() - 2, thumb.bottom() - 2);
        } else {
            painter.drawLine(thumb.left() + 2, thumb.top() + 2, thumb.left() + 2, thumb.bottom() - 2);
            painter.drawLine(thumb.right() - 2, thumb.top() + 2, thumb.right() - 2, thumb.bottom() - 2);
        }
    }
    painter.restore();
}
