#include "Common/Controls/DialogPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// The area over takes on the screen, in global coordinates: a window with its frame, a
// control inside a window by its own rectangle.
QRect GlobalArea(const QWidget& over)
{
    return over.isWindow() ? over.frameGeometry() : QRect(over.mapToGlobal(QPoint(0, 0)), over.size());
}

bool OnAnyScreen(const QRect& area)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&](const QScreen* screen) { return screen->geometry().intersects(area); });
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

void CentreDialog(QWidget* dialog, const QWidget* over)
{
    // A window that is not shown yet (the main window while the login dialog runs at start-up)
    // has only a rectangle it was never placed at; centring over that and clamping would put
    // the dialog in a corner of the screen.
    const QRect area = over != nullptr && over->isVisible() ? GlobalArea(*over) : QRect();
    const bool overPlaced = !area.isEmpty() && OnAnyScreen(area);
    const QScreen* screen = overPlaced ? over->screen() : QGuiApplication::primaryScreen();
    const QRect bounds = screen != nullptr ? screen->availableGeometry() : QRect();
    dialog->move(CentredTopLeft(dialog->size(), overPlaced ? area : bounds, bounds));
}
