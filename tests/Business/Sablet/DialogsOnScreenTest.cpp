// The query plug-in's dialog, at 96 and 120 dpi, built as its own tests build it: its natural
// size fits the smallest screen the program supports (1024×768) and a large one (1600×1000),
// with a window manager's frame and without one, and the presenter opens it centred on the main
// window, inside the screen.
#include "Business/Sablet/QueryList/CInfoShowDlg.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "support/DialogScreens.h"
#include "support/DpiHostScope.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class QueryDialogsOnScreen : public ::testing::TestWithParam<int> {};

TEST_P(QueryDialogsOnScreen, DownloadNoticeFitsEveryScreenAndOpensCentredOnTheMainWindow)
{
    if (!TestScreenHoldsEveryDialogScreen())
        GTEST_SKIP() << "runs on a large screen (ctest's SabletDialogsOnALargeScreen)";
    DpiHostScope host(GetParam());
    // The notice has no owner: the presenter centres it on the program's main window.
    CWidgetWnd mainWindow;
    ShowAsMainWindow(mainWindow);
    CInfoShowDlg dialog;
    ExpectOpensOverOwnerOnEveryScreen(dialog, mainWindow, GetParam());
    mainWindow.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(QueryDialogs, QueryDialogsOnScreen, ::testing::Values(96, 120),
                         [](const auto& info) { return "At" + std::to_string(info.param); });

}  // namespace
