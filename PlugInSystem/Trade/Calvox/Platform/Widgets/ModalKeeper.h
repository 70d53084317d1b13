#pragma once

// Keeps the modal box or dialog the presenter runs above the windows it blocks, with the
// keyboard, with or without a window manager. A window manager keeps a dialog above its owner;
// without one nothing does, and a window raised above the modal one (by the program, or by the
// investor's click) hides it while the windows it blocks refuse every click: the program would
// seem frozen. While a scope lives, a click on a blocked window and the keyboard going to one
// bring the modal window and the windows it belongs to back on top, the modal one last, and give
// it the keyboard, as a window manager does. Internal to the widgets library; UI thread.
namespace plat::detail {

class CModalKeeperScope {
public:
    CModalKeeperScope();
    CModalKeeperScope(const CModalKeeperScope&) = delete;
    CModalKeeperScope& operator=(const CModalKeeperScope&) = delete;
    ~CModalKeeperScope();
};

}  // namespace plat::detail
