#include "Platform/WebEngine/WebEngineBrowser.h"

#include "Platform/WebEngine/CWebEngineBrowser.h"
#include "Platform/Widgets/WebBrowser.h"

#include <QCoreApplication>

namespace plat {

void UseWebEngineBrowser()
{
    if (QCoreApplication::instance() == nullptr)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    SetWebBrowserFactory([](QWidget* parent) { return std::make_unique<CWebEngineBrowser>(parent); });
}

}  // namespace plat
