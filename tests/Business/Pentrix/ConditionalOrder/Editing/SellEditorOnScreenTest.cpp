// The sell-condition editor, as it adds a group and as it asks for the submit's confirmation:
// it opens inside the screen, with a window manager's frame and without one, so its 确定, 保存,
// 关闭 and 确认提交 stay in reach: whole at its natural size at 96 dpi on every screen from 1024×768
// up and at 120 dpi on 1600×1000; at 120 dpi on 1024×768 (where it needs more than the screen's
// height) lower, its steps scrolling and its buttons in view, and never wider than the screen.
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorTestKit.h"
#include "Business/Pentrix/PentrixTestHost.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Utility/PluginGlobals.h"
#include "support/DialogScreens.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace sell_editor_test;

class SellEditorOnScreen : public SellEditorFixture {
protected:
    void TearDown() override
    {
        SetPentrixHost(nullptr);
        SetPluginHost(nullptr);
        SellEditorFixture::TearDown();
    }

    PentrixTestHost host;
};

TEST_F(SellEditorOnScreen, OpensWholeOnEveryScreenAtBothDpiValues)
{
    if (!TestScreenHoldsEveryDialogScreen())
        GTEST_SKIP() << "runs on a large screen (ctest's SellEditorOnALargeScreen)";
    for (const int dpi : {96, 120}) {
        host.dpi = dpi;
        SetPluginHost(&host);
        SetPentrixHost(&host);
        for (const auto& [mode, step] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{5, 1}}) {
            SCOPED_TRACE(testing::Message() << dpi << " dpi, mode " << mode << " step " << step);
            SPolicyGroup group = SellGroup("600000");
            QSize natural;
            Run(group, mode, step, [&](CDlgSellPolicy& editor) {
                Show(editor);
                AnswerSecurity(editor, "600000");
                QWidget* dialog = editor.GetWidget();
                natural = ShownDialogSize(*dialog);
                ExpectOpensInsideEveryScreen(
                    *dialog, dpi,
                    {editor.GetDlgItem(CDlgSellPolicy::kSaveId), editor.GetDlgItem(CDlgSellPolicy::kCloseId),
                     editor.GetDlgItem(CDlgSellPolicy::kSubmitId), editor.GetDlgItem(CDlgSellPolicy::kConfirmId)});
            });
            // Higher than a 1024×768 screen at 120 dpi, whichever lays it out, and as wide as it
            // at most: its sentences wrap.
            ExpectFitsEveryScreen(natural, dpi, 1600);
            ExpectWidthFitsEveryScreen(natural, dpi);
        }
    }
}

}  // namespace
