/*
 * Opens the detail dialog for each condition type and checks its title, the local page it loads
 * and its layout, with a recording browser in place of a real one. The script given to
 * RunNextDialog runs inside DoModal, so it has to be queued first. Host, browser factory and
 * program folder are global settings: each test sets them before opening a dialog and puts them
 * back at the end.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgPolicyDetail.h"

#include "Business/Pentrix/PentrixTestHost.h"
#include "Business/Pentrix/RecordingBrowser.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Platform/Folders.h"
#include "Platform/Widgets/WebBrowser.h"
#include "support/ScriptedPresenter.h"
#include "support/TempFolder.h"

#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

TEST(PolicyDetail, EachTypeOpensItsLocalPageUnderTheProgram)
{
    TempFolder folder;
    PluginTestHost host;
    host.appDir = folder.Path();
    SetPentrixHost(&host);
    ScriptedPresenter presenter;
    RecordingBrowser::navigated.clear();
    plat::SetWebBrowserFactory([](QWidget* parent) { return std::make_unique<RecordingBrowser>(parent); });
    const char* pages[] = {"SellLoss/SellLoss.html",         "SellProfit/SellProfit.html",
                           "SellDown/SellDown.html",         "SellDownLow/SellDownLow.html",
                           "SellDownHigh/SellDownHigh.html", "SellDownKZ/SellDownKZ.html",
                           "SellOvertime/SellOvertime.html"};
    const char* titles[] = {"止损", "止盈", "回落卖出1", "回落卖出2", "回落卖出3", "扩展回落卖出", "超时卖出"};
    // Types 0 and 8 lie just outside the known range 1 to 7; they still open, but without a name
    // in the title and without a page.
    for (int type = 0; type <= 8; ++type) {
        // The list is static, so it would still hold the previous type's page.
        RecordingBrowser::navigated.clear();
        CDlgPolicyDetail detail(type, nullptr);
        presenter.RunNextDialog([&](CDialog& d) {
            const bool known = type >= 1 && type <= 7;
            EXPECT_EQ(d.GetWindowText(), std::string("条件单详解-") + (known ? titles[type - 1] : "")) << type;
            if (known) {
                // The parts are joined without a separator, so the folder path has to end in a
                // slash.
                const std::string page = folder.Path() + "Plugins/jspage/policydetail/" + pages[type - 1];
                EXPECT_EQ(RecordingBrowser::navigated,
                          std::vector<std::string>{
                              QUrl::fromLocalFile(QString::fromStdString(page)).toString().toStdString()});
            } else {
                EXPECT_TRUE(RecordingBrowser::navigated.empty()) << type;
            }
            // The browser leaves the bottom band to the close button, which stands in its middle.
            d.GetWidget()->resize(400, 300);
            // WM_SIZE carries the height in the high word and the width in the low word. Of the
            // 300 pixels the browser gets 265, and the button ends 5 above the lower edge.
            d.SendMessage(WM_SIZE, 0, static_cast<LPARAM>(300 << 16 | 400));
            EXPECT_EQ(d.GetDlgItem(CDlgPolicyDetail::kBrowserId)->geometry().height(), 265);
            const QRect close = d.GetDlgItem(IDOK)->geometry();
            // QRect::bottom() is the last row inside the rectangle, hence the + 1.
            EXPECT_EQ(close.bottom() + 1, 295);
            EXPECT_LE(std::abs(close.center().x() - 200), 1);
            d.EndDialog(IDOK);
            return IDOK;
        });
        (void)detail.DoModal();
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() + "Plugins/jspage/policydetail"));
    plat::SetWebBrowserFactory({});
    // The host is a local object, so the global pointer must be cleared before it goes out of
    // scope.
    SetPentrixHost(nullptr);
}

TEST(PolicyDetail, WithoutTheHostsFolderThePagesLieBesideTheProgram)
{
    TempFolder folder;
    plat::SetProgramFolder(folder.Path());
    ScriptedPresenter presenter;
    RecordingBrowser::navigated.clear();
    plat::SetWebBrowserFactory([](QWidget* parent) { return std::make_unique<RecordingBrowser>(parent); });
    // No host is set here, so the page path has to come from the program folder.
    CDlgPolicyDetail detail(1, nullptr);
    presenter.RunNextDialog([](CDialog& d) {
        d.EndDialog(IDOK);
        return IDOK;
    });
    (void)detail.DoModal();
    const std::string page = folder.Path() + "Plugins/jspage/policydetail/SellLoss/SellLoss.html";
    EXPECT_EQ(RecordingBrowser::navigated,
              std::vector<std::string>{QUrl::fromLocalFile(QString::fromStdString(page)).toString().toStdString()});
    plat::SetWebBrowserFactory({});
    plat::SetProgramFolder("");
}

TEST(PolicyDetail, EveryPageShipsBesideTheSources)
{
    // Looks at the real page files in the source tree, so a renamed or missing page fails here and
    // not when a user opens it.
    for (int type = 1; type <= 7; ++type)
        EXPECT_TRUE(std::filesystem::is_regular_file(PolicyDetailPage(CALVOX_SOURCE_DIR "deploy/", type))) << type;
    EXPECT_EQ(PolicyDetailPage("/x/", 8), "");
}

}  // namespace
