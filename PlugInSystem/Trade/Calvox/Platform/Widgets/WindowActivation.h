#pragma once

// Bringing a top-level window before the investor and placing a window over another. UI
// thread; a handle that is no live window of the calling thread, or a window without a
// widget, is left alone.
#include "Platform/PlatformApi.h"
#include "Platform/Win32Types.h"

#include <QPoint>
#include <QRect>

class QWidget;

namespace plat {

// Restores the window's top-level window when it is minimised (else shows it), raises it
// above its siblings with the windows it owns above it (RaiseWithOwnedWindows) and asks the
// window system to activate it. Another program's request (the market-data client) is what
// usually needs the main window in front.
PLATFORM_API void BringWindowToForeground(HWND hwnd);

// Raises a top-level window, then every shown window it owns (its dialogs, and theirs) above it,
// the modal dialog running last of all: a dialog stays above the window it belongs to. A window
// manager keeps its dialogs there itself; without one a raised main window would cover them.
// Shown windows that ask to stay on top (the deal notice) are raised above them all.
PLATFORM_API void RaiseWithOwnedWindows(QWidget* top);

// Moves the window's top-level window so that its centre lies on the centre of over's
// top-level window.
PLATFORM_API void CenterWindow(HWND hwnd, HWND over);

// Every visible top-level window of the program: restored when minimised and raised, each dialog
// above the window it belongs to, without moving or sizing any (a program that cannot act yet
// shows where it stands).
PLATFORM_API void BringProcessWindowsToFront();

// Shows a window that comes by itself, unasked (a notice, a reminder), without taking the
// keyboard from the window the investor types into: above the program's windows, yet clear of
// the running modal window (KeepClearOfModal), which the program keeps above the windows it
// blocks.
PLATFORM_API void ShowUnasked(QWidget* window);

// Moves a top-level window off the frames of the modal windows shown (the one that runs and those
// it was opened from), to the nearest place beside them inside the window's screen's available
// area, so that it covers none of their buttons; leaves it where no such place is (or no modal
// window is shown).
PLATFORM_API void KeepClearOfModal(QWidget* window);

// Where a window of frame rectangle `window` goes to lie clear of `keep` and inside `bounds` (when
// not empty), moved as little as it can be: its own place when it is clear already, else the
// nearest place left of, right of, above or below `keep`; its own place when none is clear.
// Plain arithmetic.
[[nodiscard]] PLATFORM_API QPoint ClearOf(const QRect& window, const QRect& keep, const QRect& bounds);

// True while a modal dialog of the program is open (a request from outside then waits for the
// investor instead of opening another window under the dialog).
[[nodiscard]] PLATFORM_API bool IsModalDialogShowing();

}  // namespace plat
