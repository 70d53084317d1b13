/*
 * Turns Qt events into the calls and MSG records that the main frame works with. eventFilter sees
 * the events of the whole application: those of the frame widget itself become OnMoved,
 * OnGeometryChanged and OnSetFocus, while input for a widget inside the frame goes through
 * OfferInput to PreTranslateMessage. The last offered event's type, time stamp and receiver are
 * kept, so that IsPropagated can recognise the same event on its way up the parents. Alt+F4 is the
 * one event that stops here; the rest go on to their receivers.
 */
#include "Host/CFrameEventFilter.h"

#include "Host/CMainFrame.h"
#include "Platform/Clock.h"
#include "Platform/VirtualKeys.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QWheelEvent>
#include <QWidget>

namespace {

// These are the Windows message numbers, so a view can compare them with the usual WM_ constants.
constexpr UINT kWmSysKeyDown = 0x0104;
constexpr UINT kWmMouseMove = 0x0200;
constexpr UINT kWmLButtonDown = 0x0201;
constexpr UINT kWmLButtonUp = 0x0202;
constexpr UINT kWmRButtonDown = 0x0204;
constexpr UINT kWmRButtonUp = 0x0205;
constexpr UINT kWmMButtonDown = 0x0207;
constexpr UINT kWmMButtonUp = 0x0208;

// Puts x in the low word and y in the high word. The masks keep a negative x from spilling into y:
// x = -2, y = 3 gives 0xFFFE | 0x30000 = 0x3FFFE, and a reader gets -2 back only by reading the
// word as signed.
LPARAM PackPoint(int x, int y)
{
    return static_cast<LPARAM>((static_cast<std::uint32_t>(x) & 0xFFFF) |
                               ((static_cast<std::uint32_t>(y) & 0xFFFF) << 16));
}

UINT ButtonMessage(Qt::MouseButton button, bool down)
{
    // Any button other than right and middle, side buttons included, is reported as the left one.
    switch (button) {
    case Qt::RightButton: return down ? kWmRButtonDown : kWmRButtonUp;
    case Qt::MiddleButton: return down ? kWmMButtonDown : kWmMButtonUp;
    default: return down ? kWmLButtonDown : kWmLButtonUp;
    }
}

}  // namespace

CFrameEventFilter::CFrameEventFilter(CMainFrame& frame, QWidget* frameWidget)
    : m_frame(frame), m_frameWidget(frameWidget)
{
    // A filter on the application object runs before the receiver's own filters and handlers, so
    // one installation covers widgets created later too.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

CFrameEventFilter::~CFrameEventFilter()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool CFrameEventFilter::InsideFrame(const QObject* watched) const
{
    // An object that is not a widget gives null here and counts as outside. A dialog is its own
    // window(), so its input is outside as well, even when the frame is its parent.
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget != nullptr && m_frameWidget != nullptr && widget->window() == m_frameWidget;
}

bool CFrameEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    // No return follows these cases: the frame widget can also be the receiver of input, which the
    // switch below handles.
    if (watched == m_frameWidget) {
        if (event->type() == QEvent::Move) {
            const QPoint pos = static_cast<QMoveEvent*>(event)->pos();
            m_frame.OnMoved(pos.x(), pos.y());
            m_frame.OnGeometryChanged();
        } else if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            m_frame.OnGeometryChanged();
        } else if (event->type() == QEvent::FocusIn) {
            m_frame.OnSetFocus();
        } else if (event->type() == QEvent::WindowActivate) {
            // The frame activated again (a box or dialog closed, the user came back) gives the
            // keyboard to the field inside it that had it; only a frame without one hands it to
            // the active view.
            const QWidget* focus = m_frameWidget->focusWidget();
            if (focus == nullptr || focus == m_frameWidget)
                m_frame.OnSetFocus();
        }
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (!InsideFrame(watched))
            break;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tested before OfferInput, so the views never see this key press; returning true also
        // keeps it from the focused widget.
        if (key->key() == Qt::Key_F4 && (key->modifiers() & Qt::AltModifier) != 0) {
            m_frame.CloseFromKeyboard();
            return true;
        }
        OfferInput(watched, event);
        break;
    }
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        if (InsideFrame(watched))
            OfferInput(watched, event);
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

bool CFrameEventFilter::IsPropagated(const QObject* watched, const QEvent* event) const
{
    const auto* input = static_cast<const QInputEvent*>(event);
    // The guarded receiver pointer turns null when the widget is deleted, and the event then
    // counts as new.
    if (static_cast<int>(event->type()) != m_lastType || input->timestamp() != m_lastTimestamp || !m_lastReceiver)
        return false;
    // The walk starts at the parent, so a second event for the same widget with an equal time
    // stamp is still offered. For a field inside a panel, the field's event is offered first, and
    // the panel's copy is then found among the field's parents and skipped.
    for (const QObject* o = m_lastReceiver->parent(); o != nullptr; o = o->parent()) {
        if (o == watched)
            return true;
    }
    return false;
}

void CFrameEventFilter::OfferInput(QObject* watched, QEvent* event)
{
    if (IsPropagated(watched, event))
        return;
    // Only an offered event is recorded. A skipped copy leaves the original receiver in place, so
    // copies for parents further up are recognised too.
    m_lastType = static_cast<int>(event->type());
    m_lastTimestamp = static_cast<const QInputEvent*>(event)->timestamp();
    m_lastReceiver = watched;
    MSG msg;
    msg.hwnd = m_frame.GetSafeHwnd();
    msg.time = plat::GetTickCount();
    const QPoint cursor = QCursor::pos();
    // The cursor's screen position, read now for key events as well.
    msg.pt = POINT{cursor.x(), cursor.y()};
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool down = event->type() == QEvent::KeyPress;
        // Alt selects the system message for a press only; a release is WM_KEYUP with or without
        // it.
        msg.message = down ? ((key->modifiers() & Qt::AltModifier) != 0 ? kWmSysKeyDown : WM_KEYDOWN) : WM_KEYUP;
        msg.wParam = plat::VirtualKeyFromQtKey(key->key());
        // A repeat count of 1, with no scan code or flag bits.
        msg.lParam = 1;
        break;
    }
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        msg.message = WM_MOUSEWHEEL;
        // The delta belongs in the high word as a signed 16-bit value: -120 becomes 0xFF88, so
        // wParam is 0xFF880000. The low word, for key flags, stays 0.
        msg.wParam = MAKEWPARAM(0, static_cast<UINT>(static_cast<std::int16_t>(wheel->angleDelta().y())));
        // Wheel messages carry screen coordinates, unlike the button and move messages below,
        // which use the receiving widget's own.
        msg.lParam = PackPoint(wheel->globalPosition().toPoint().x(), wheel->globalPosition().toPoint().y());
        break;
    }
    // Only press, release and move get here, because eventFilter passes no other types; the cast
    // to QMouseEvent depends on that.
    default: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        msg.message = event->type() == QEvent::MouseMove
                          ? kWmMouseMove
                          : ButtonMessage(mouse->button(), event->type() == QEvent::MouseButtonPress);
        msg.lParam = PackPoint(pos.x(), pos.y());
        break;
    }
    }
    // The result is not used: a view can note the input here but cannot hold it back.
    m_frame.PreTranslateMessage(&msg);
}
