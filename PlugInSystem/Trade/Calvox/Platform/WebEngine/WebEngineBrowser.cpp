#include "Platform/WebEngine/WebEngineBrowser.h"

#include "Platform/WebEngine/CWebEngineBrowser.h"
#include "Platform/Widgets/WebBrowser.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <unistd.h>

namespace plat {

void UseWebEngineBrowser()
{
    // The engine will not start its sandbox for root and then shows nothing at all; a program
    // run as root (a container) shows its pages unsandboxed instead. Anyone else keeps it.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (QCoreApplication::instance() == nullptr)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // A page paints through OpenGL into the surface of its top-level window; a window between
    // them with a native window of its own has a plain raster surface, and then the page and
    // every window around it stay black on a real display. Qt makes every sibling of a widget
    // native once that widget is made native: a dialog's native window must never turn the
    // main window's business windows native.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    SetWebBrowserFactory([](QWidget* parent) { return std::make_unique<CWebEngineBrowser>(parent); });
}

}  // namespace plat
