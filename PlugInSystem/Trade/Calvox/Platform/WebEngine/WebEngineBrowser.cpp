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
    SetWebBrowserFactory([](QWidget* parent) { return std::make_unique<CWebEngineBrowser>(parent); });
}

}  // namespace plat
