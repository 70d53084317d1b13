// The main of the browser tests: the engine-backed control installed before Qt comes up, headless,
// without the sandbox and the GPU the engine cannot have on a test machine.
#include "Platform/WebEngine/WebEngineBrowser.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (std::getenv("QTWEBENGINE_CHROMIUM_FLAGS") == nullptr)
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 1);
    plat::UseWebEngineBrowser();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
