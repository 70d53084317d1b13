// Ostrel: the host program. It brings up the platform layer and the application; loading the
// plug-ins and the main frame come with the host's own classes.
#include "Platform/Presenter.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Without a central plug-in there is nobody to log in with.
    plat::MessageBox(kNullHwnd, "主程序未能获取到相关插件的接口，启动失败！", "错误", MB_OK | MB_ICONERROR);
    return 0;
}
