#pragma once

// Bringing a top-level window before the investor and placing a window over another. UI
// thread; a handle that is no live window of the calling thread, or a window without a
// widget, is left alone.
#include "Platform/PlatformApi.h"
#include "Platform/Win32Types.h"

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
PLATFORM_API void RaiseWithOwnedWindows(QWidget* top);

// Moves the window's top-level window so that its centre lies on the centre of over's
// top-level window.
PLATFORM_API void CenterWindow(HWND hwnd, HWND over);

// Every visible top-level window of the program: restored when minimised and raised, each dialog
// above the window it belongs to, without moving or sizing any (a program that cannot act yet
// shows where it stands).
PLATFORM_API void BringProcessWindowsToFront();

// True while a modal dialog of the program is open (a request from outside then waits for the
// investor instead of opening another window under the dialog).
[[nodiscard]] PLATFORM_API bool IsModalDialogShowing();

}  // namespace plat
