#pragma once

// The engine-backed browser control, a library of its own so that only the programs that show
// pages carry the web engine: the host program and the browser tests link it and call this.

namespace plat {

// Makes MakeWebBrowser give engine-backed controls. Call it before the QApplication is made:
// the engine shares OpenGL contexts with the widgets, which Qt lets a program ask for only
// then (later it still installs the factory, and the engine warns). A widget made native no
// longer makes its siblings native, so the windows that hold pages keep their top-level window's
// OpenGL surface. Run as root, the engine's sandbox is off: it refuses to start one for root.
void UseWebEngineBrowser();

}  // namespace plat
