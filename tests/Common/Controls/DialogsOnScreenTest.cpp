// The shared dialogs no plug-in's table holds, at 96 and 120 dpi, built as the programs build
// them: the column chooser's natural size fits the smallest screen the program supports
// (1024×768) and a large one (1600×1000), with a window manager's frame and without one, and
// the presenter opens it centred on its owner, inside the screen. The fund documents open at
// the height their callers give (768, more than a small screen less its task bar) and no wider
// than a 1024×768 screen at 120 dpi: inside each screen, with OK in view.
#include "Common/Controls/CFundInfoBrowserDlg.h"
#include "Common/Controls/CFundRiskTipBrowserDlg.h"
#include "Common/Controls/ColumnChooser/CListColumnSetDlg.h"
#include "Common/Records/SListColItem.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "support/DialogScreens.h"
#include "support/DpiHostScope.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The size the order views and the fund windows give the documents.
constexpr RECT kDocumentRect{0, 0, 1024, 768};

const std::vector<SListColItem> kColumns = {
    {"证券代码", 60, 0, 1, "", "zqdm"}, {"证券名称", 80, 0, 1, "", "zqmc"}, {"成交数量", 60, 1, 0, "0", "cjsl"}};

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<CDialog>(CWnd* owner)> make;
    // A dialog higher than a small screen by design: the buttons that stay in view as it opens
    // lower there.
    std::vector<int> buttonsOnSmallScreens = {};
};

void PrintTo(const DialogCase& dialogCase, std::ostream* out)
{
    *out << dialogCase.name;
}

const DialogCase kDialogs[] = {
    {"columnChooser",
     [](CWnd* owner) {
         auto dialog = std::make_unique<CListColumnSetDlg>(owner);
         dialog->SetSourceColumns(kColumns.data(), static_cast<int>(kColumns.size()));
         for (int i = 0; i < static_cast<int>(kColumns.size()); ++i)
             dialog->AddEntry(kColumns[i].title, i != 1, i);
         return dialog;
     }},
    {"fundSummary",
     [](CWnd* owner) {
         return std::make_unique<CFundInfoBrowserDlg>("https://docs.example/summary.pdf", "基金概要信息", kDocumentRect,
                                                      owner);
     },
     {IDOK}},
    {"fundRiskDisclosure",
     [](CWnd* owner) {
         return std::make_unique<CFundRiskTipBrowserDlg>("https://docs.example/risk.pdf", "风险揭示书", kDocumentRect,
                                                         owner);
     },
     {IDOK}},
};

class SharedDialogsOnScreen : public ::testing::TestWithParam<std::tuple<DialogCase, int>> {};

TEST_P(SharedDialogsOnScreen, FitEveryScreenAndOpenCentredOnTheirOwner)
{
    const auto& [dialogCase, dpi] = GetParam();
    if (!TestScreenHoldsEveryDialogScreen())
        GTEST_SKIP() << "runs on a large screen (ctest's CommonDialogsOnALargeScreen)";
    DpiHostScope host(dpi);
    CWidgetWnd owner;
    ShowAsMainWindow(owner);
    std::unique_ptr<CDialog> dialog = dialogCase.make(&owner);
    const bool largerThanSmallScreens = !dialogCase.buttonsOnSmallScreens.empty();
    ExpectOpensOverOwnerOnEveryScreen(*dialog, owner, dpi, largerThanSmallScreens ? 1600 : 0,
                                      dialogCase.buttonsOnSmallScreens);
    dialog.reset();
    owner.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(SharedDialogs, SharedDialogsOnScreen,
                         ::testing::Combine(::testing::ValuesIn(kDialogs), ::testing::Values(96, 120)),
                         DialogAtDpiName());

}  // namespace
