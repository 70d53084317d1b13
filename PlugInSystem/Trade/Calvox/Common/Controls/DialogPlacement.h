#pragma once

// Where a dialog goes: centred over the window it belongs to, or over the screen when that
// window has no place to centre over. UI thread.
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window of size goes to be centred over area, kept inside bounds when bounds is
// not empty. Plain arithmetic.
[[nodiscard]] QPoint CentredTopLeft(const QSize& size, const QRect& area, const QRect& bounds);

// Moves the dialog to the middle of over, inside over's screen. Without over, or when over is
// hidden or lies off every screen, the dialog takes the middle of the primary screen.
void CentreDialog(QWidget* dialog, const QWidget* over);
