// The main of the browser tests: the engine-backed control installed before Qt comes up, headless,
// without the sandbox and the GPU the engine cannot have on a test machine.
#include "Platform/WebEngine/WebEngineBrowser.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The engine's own library (not instrumented, not ours) frees some objects through a base of
// another size as it tears a page down; AddressSanitizer would stop every test there. The check
// stays on in every other test program, where all such code is ours.
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif
#endif

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (std::getenv("QTWEBENGINE_CHROMIUM_FLAGS") == nullptr)
        // The loopback peers' test-only certificate is known by its key here, so pages can come
        // over https as they do in the program; no other certificate error is let through.
        setenv("QTWEBENGINE_CHROMIUM_FLAGS",
               "--no-sandbox --disable-gpu "
               "--ignore-certificate-errors-spki-list=SqrqE4InPl7YGhpR5PklLkv6fYPvX3afep3A74YTyek=",
               1);
    plat::UseWebEngineBrowser();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
