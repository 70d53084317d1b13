// The OTC branch's landing page: its path under the program folder, the folder created when
// missing, and the page loaded at creation and at every refresh.
#include "Business/Mirelle/OTCTrade/COTCFundTips.h"

#include "Common/Utility/PluginGlobals.h"
#include "Platform/Widgets/WebBrowser.h"
#include "support/PluginTestHost.h"
#include "support/StubHostView.h"
#include "support/StubTradeBusiWndManager.h"
#include "support/TempFolder.h"

#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Checks the landing page's view by setting up and withdrawing the plug-in globals around it. A
// temporary folder stands for the program folder, and the page path and the browser's location are
// compared with paths built from it. The view needs both the host and this stub manager registered
// before Create.
class TipsManager final : public StubTradeBusiWndManager {};

TEST(OTCFundTips, ThePageLiesInTheProgramsJspageFolderWhichIsCreated)
{
    TempFolder folder;
    const std::string program = folder.File("程序");
    // With or without a trailing slash the folder must give the same page path, with no doubled
    // slash.
    for (const std::string& given : {program, program + "/"}) {
        // Removed in each round, so the second also proves the creation instead of finding the
        // first round's folder.
        std::filesystem::remove_all(program);
        const std::string page = COTCFundTips::PagePath(given);
        EXPECT_EQ(page, program + "/Plugins/jspage/OTCTips.html");
        EXPECT_TRUE(std::filesystem::is_directory(program + "/Plugins/jspage"));
    }
}

TEST(OTCFundTips, CreatingNavigatesToTheLocalPageAndRefreshLoadsItAgain)
{
    TempFolder folder;
    TipsManager manager;
    PluginTestHost host;
    host.manager = &manager;
    host.appDir = folder.Path();
    CWidgetWnd parent;
    (void)parent.CreateWidgetWindow(nullptr);
    StubHostView hostView{parent};

    // Without the host or the central plug-in nothing is made.
    auto* refused = new COTCFundTips;
    // The host and manager objects exist but are not registered yet, so Create fails.
    EXPECT_EQ(refused->Create(&hostView), FALSE);
    refused->Close();

    SetPluginHost(&host);
    SetPluginManager(&manager);
    ITradeBusiWnd* prototype = COTCFundTips::MakePrototype("", false);
    auto* view = static_cast<COTCFundTips*>(prototype->NewInstance());
    // Closed before the view is created, so the view may not depend on its prototype.
    prototype->Close();
    ASSERT_EQ(view->Create(&hostView), TRUE);
    const std::string expected = folder.File("Plugins/jspage/OTCTips.html");
    EXPECT_EQ(view->PagePath(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("Plugins/jspage")));
    ASSERT_NE(view->Browser(), nullptr);
    const std::string address = QUrl::fromLocalFile(QString::fromStdString(expected)).toString().toStdString();
    EXPECT_EQ(view->Browser()->Location(), address);
    // Moves the browser off the page; otherwise the location check after Refresh would pass
    // without a load.
    view->Browser()->Navigate("about:blank");
    view->Refresh();
    EXPECT_EQ(view->Browser()->Location(), address);
    EXPECT_EQ(view->GetDlgItem(COTCFundTips::kBrowserId), view->Browser()->Widget());
    view->Close();
    // The globals point at locals of this test, so they are cleared before those go out of scope.
    SetPluginManager(nullptr);
    SetPluginHost(nullptr);
}

}  // namespace
