// Every dialog of the central plug-in, at 96 and 120 dpi: its natural size fits the smallest
// screen the program supports (1024×768) and a large one (1600×1000), with a window manager's
// frame and without one, and the presenter opens it centred on its owner, inside the screen.
#include "Business/Corvana/Dialogs/CConfirmDlg.h"
#include "Business/Corvana/Dialogs/CDlgChangeColumnSequence.h"
#include "Business/Corvana/Dialogs/CDlgExit.h"
#include "Business/Corvana/Dialogs/CDlgSum.h"
#include "Business/Corvana/Output/COutPutDataDlg.h"
#include "Business/Corvana/TradeView/CPwdError.h"
#include "Business/Corvana/TradeView/CSystemSetDlg.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "support/DialogScreens.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<CDialog>(CWnd* owner, int dpi)> make;
};

const DialogCase kDialogs[] = {
    {"export", [](CWnd* owner, int dpi) { return std::make_unique<COutPutDataDlg>(owner, dpi); }},
    {"confirmation", [](CWnd* owner, int dpi) { return std::make_unique<CConfirmDlg>(owner, dpi); }},
    {"exit", [](CWnd* owner, int dpi) { return std::make_unique<CDlgExit>(owner, dpi); }},
    {"columnSums", [](CWnd* owner, int dpi) { return std::make_unique<CDlgSum>(owner, dpi); }},
    {"columnOrder", [](CWnd* owner, int dpi) { return std::make_unique<CDlgChangeColumnSequence>(owner, dpi); }},
    {"wrongPassword", [](CWnd*, int dpi) { return std::make_unique<CPwdError>(dpi); }},
    {"systemSettings", [](CWnd*, int dpi) { return std::make_unique<CSystemSetDlg>(kNullHwnd, dpi); }},
};

class DialogsOnScreen : public ::testing::TestWithParam<DialogCase> {};

TEST_P(DialogsOnScreen, FitEveryScreenAndOpenCentredOnTheirOwner)
{
    CWidgetWnd owner;
    ShowAsMainWindow(owner);
    for (const int dpi : {96, 120}) {
        SCOPED_TRACE(dpi);
        std::unique_ptr<CDialog> dialog = GetParam().make(&owner, dpi);
        (void)ExpectOpensOverOwnerOnEveryScreen(*dialog, owner, dpi);
    }
}

INSTANTIATE_TEST_SUITE_P(CentralDialogs, DialogsOnScreen, ::testing::ValuesIn(kDialogs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
