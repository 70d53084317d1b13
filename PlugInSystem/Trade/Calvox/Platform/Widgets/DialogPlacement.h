#pragma once

// Where a dialog goes: centred over the window it belongs to (the program's main window when
// it belongs to none), inside the available area of that window's screen, with or without a
// window manager's frame. UI thread.
#include "Platform/PlatformApi.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window of size goes to be centred over area, kept inside bounds when bounds is
// not empty. Plain arithmetic.
[[nodiscard]] PLATFORM_API QPoint CentredTopLeft(const QSize& size, const QRect& area, const QRect& bounds);

// The client rectangle of a dialog of size whose frame adds frame, centred over area (a frame
// rectangle) and kept inside bounds with its frame; a dialog larger than bounds is made as
// small as bounds. Plain arithmetic.
[[nodiscard]] PLATFORM_API QRect PlacedDialogRect(const QSize& size, const QMargins& frame, const QRect& area,
                                                  const QRect& bounds);

// Moves the dialog to the middle of the top-level window over belongs to (over itself, or the
// window a control of it lies in), inside that window's screen. Without over, or when that
// window is hidden or lies off every screen, the dialog takes the middle of the program's main
// window when one is shown, else of the primary screen.
PLATFORM_API void CentreDialog(QWidget* dialog, const QWidget* over);

// Sizes a dialog to what its layout asks (its height for that width where the layout has one).
// Unlike QWidget::adjustSize, which cuts a window to two thirds of the screen and squeezes its
// rows (a wrapped note then loses its second line on a small screen), it leaves the screen to
// the placement, which makes only a dialog larger than the screen smaller.
PLATFORM_API void FitDialogToContents(QWidget* dialog);

// What the presenter does as it shows a dialog: a dialog that its own code did not size is fitted
// to its contents, one it did not place is centred as CentreDialog centres it; every dialog is
// then kept inside its screen's available area.
PLATFORM_API void PlaceDialogOnShow(QWidget* dialog, const QWidget* owner);

// Keeps a top-level window inside the available area of its screen with the frame its window
// manager gives it, as far as the platform knows that frame: a window whose frame reaches past
// the area is moved in, and made smaller only when it is larger than the area. True when the
// platform knows the frame (a window manager's, or none without one).
PLATFORM_API bool KeepInsideScreen(QWidget* window);

// The program's main window as the platform finds it: the largest top-level window shown on a screen that
// is no dialog, pop-up or tool window (null when none is shown).
[[nodiscard]] PLATFORM_API QWidget* ShownMainWindow(const QWidget* besides = nullptr);
