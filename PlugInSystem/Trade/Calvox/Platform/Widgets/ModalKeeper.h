#pragma once

// Keeps every modal window of the program (a box or dialog the presenter runs, a dialog a
// plug-in or a web page runs itself) above the windows it blocks, with the keyboard, with or
// without a window manager. A window manager keeps a dialog above its owner; without one nothing
// does: a dialog maps where the server stacked its window when it was made, under every window
// raised since, and a window raised above the modal one (by the program, by the dialog's own
// code, or by the investor's click) hides it while the windows it blocks refuse every click: the
// program would seem frozen. Once kept, the keeper answers each change of the server's stacking
// of the program's windows, each click on a blocked window and the keyboard going to one: when a
// window the modal one blocks stands above it, the modal window and the windows it belongs to
// come back on top, the modal one and its own windows last, and it gets the keyboard, as a
// window manager does. A modal window minimised on its own (by its frame's button) is restored at
// once: it cannot end iconic while the windows it blocks wait for it. Internal to the widgets
// library; UI thread.
namespace plat::detail {

// Starts the keeper for the application (once; does nothing before the application exists).
// The keeper lives as long as the application.
void KeepModalWindowsOnTop();

}  // namespace plat::detail
