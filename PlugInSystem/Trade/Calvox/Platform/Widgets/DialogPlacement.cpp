#include "Platform/Widgets/DialogPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

bool OnAnyScreen(const QRect& area)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&](const QScreen* screen) { return screen->geometry().intersects(area); });
}

// What a window manager adds around the dialog. A platform that knows the frame of a window
// before it is mapped tells it once the window exists; otherwise the frame of a shown window of
// the program is the best guess of what the dialog will get, and without one there is none.
// The platform window is made with createWinId, not winId: asking for the id marks the dialog a
// native window, and Qt then gives every other child of the dialog's parent (the trading view,
// its business windows) a native window of its own, in which the browser control's pages never
// paint and the whole view stays black on a real display.
QMargins FrameOf(QWidget* dialog, const QWidget* reference)
{
    dialog->createWinId();  // the platform window, made now rather than at the show
    if (const QWindow* handle = dialog->windowHandle(); handle != nullptr && !handle->frameMargins().isNull())
        return handle->frameMargins();
    if (reference == nullptr || !reference->isVisible())
        return {};
    const QWidget* window = reference->window();
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

// The shown window a dialog centres over: the top-level window that over belongs to, when it is
// shown on a screen, else the main window, else none. A dialog belongs to a window, not to a
// control of it: a control lies anywhere in its window, and a pane larger than what shows of it
// reaches past the window's edges.
const QWidget* Reference(const QWidget* dialog, const QWidget* over)
{
    const QWidget* window = over != nullptr ? over->window() : nullptr;
    if (window != nullptr && window != dialog && window->isVisible() && OnAnyScreen(window->frameGeometry()))
        return window;
    return ShownMainWindow(dialog);
}

// Qt positions a window by its frame's corner.
void MoveInside(QWidget* dialog, const QRect& client, const QMargins& frame)
{
    if (client.size() != dialog->size())
        dialog->resize(client.size());
    dialog->move(client.topLeft() - QPoint(frame.left(), frame.top()));
}

// The available area (the screen less its panels) of the screen a window lies on, else the
// primary screen's.
QRect AvailableAreaOf(const QWidget* window)
{
    const QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace

QPoint CentredTopLeft(const QSize& size, const QRect& area, const QRect& bounds)
{
    QPoint topLeft(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    if (!bounds.isEmpty()) {
        topLeft.setX(
            std::clamp(topLeft.x(), bounds.left(), std::max(bounds.left(), bounds.right() + 1 - size.width())));
        topLeft.setY(
            std::clamp(topLeft.y(), bounds.top(), std::max(bounds.top(), bounds.bottom() + 1 - size.height())));
    }
    return topLeft;
}

QRect PlacedDialogRect(const QSize& size, const QMargins& frame, const QRect& area, const QRect& bounds)
{
    QSize framed = size.grownBy(frame);
    if (!bounds.isEmpty())
        framed = framed.boundedTo(bounds.size());
    const QPoint frameTopLeft = CentredTopLeft(framed, area, bounds);
    return QRect(frameTopLeft, framed).marginsRemoved(frame);
}

QWidget* ShownMainWindow(const QWidget* besides)
{
    QWidget* best = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == besides || !w->isVisible() || w->windowType() != Qt::Window || !OnAnyScreen(w->frameGeometry()))
            continue;
        if (best == nullptr || w->width() * w->height() > best->width() * best->height())
            best = w;
    }
    return best;
}

void CentreDialog(QWidget* dialog, const QWidget* over)
{
    const QWidget* reference = Reference(dialog, over);
    // A window that is not shown yet (the main window while the login dialog runs at start-up)
    // has only a rectangle it was never placed at; centring over that and clamping would put
    // the dialog in a corner of the screen.
    const QScreen* screen = reference != nullptr ? reference->screen() : QGuiApplication::primaryScreen();
    const QRect bounds = screen != nullptr ? screen->availableGeometry() : QRect();
    const QRect area = reference != nullptr ? reference->frameGeometry() : bounds;
    const QMargins frame = FrameOf(dialog, reference);
    MoveInside(dialog, PlacedDialogRect(dialog->size(), frame, area, bounds), frame);
}

void FitDialogToContents(QWidget* dialog)
{
    if (dialog == nullptr)
        return;
    const QLayout* layout = dialog->layout();
    QSize size = dialog->sizeHint();
    if (layout == nullptr || !size.isValid()) {
        dialog->adjustSize();
        return;
    }
    if (layout->hasHeightForWidth())
        size.setHeight(layout->totalHeightForWidth(size.width()));
    dialog->resize(size.expandedTo(dialog->minimumSize()).boundedTo(dialog->maximumSize()));
}

void PlaceDialogOnShow(QWidget* dialog, const QWidget* owner)
{
    if (dialog == nullptr)
        return;
    // Showing would size a dialog that was never sized to its layout; it must have that size
    // before it is placed.
    if (!dialog->testAttribute(Qt::WA_Resized))
        FitDialogToContents(dialog);
    if (!dialog->testAttribute(Qt::WA_Moved)) {
        CentreDialog(dialog, owner);
        return;
    }
    // Placed by its own code: only kept inside the screen it lies on.
    const QWidget* reference = Reference(dialog, owner);
    const QRect bounds = AvailableAreaOf(dialog);
    const QMargins frame = FrameOf(dialog, reference);
    const QRect framedNow = dialog->geometry().marginsAdded(frame);
    MoveInside(dialog, PlacedDialogRect(dialog->size(), frame, framedNow, bounds), frame);
}

bool KeepInsideScreen(QWidget* window)
{
    if (window == nullptr || !window->isWindow())
        return false;
    const QWindow* handle = window->windowHandle();
    const QMargins frame = handle != nullptr ? handle->frameMargins() : QMargins();
    const QRect bounds = AvailableAreaOf(window);
    const QRect framedNow = window->geometry().marginsAdded(frame);
    if (!bounds.isEmpty() && !bounds.contains(framedNow) && !window->isMaximized() && !window->isFullScreen())
        MoveInside(window, PlacedDialogRect(window->size(), frame, framedNow, bounds), frame);
    return !frame.isNull();
}
