// For looking at the windows: with CALVOX_SCREENSHOT_DIR set (under a virtual X server with
// QT_QPA_PLATFORM=xcb), the download progress window and the group settings dialog are shown
// and saved as "<window>-<dpi>.png"; CALVOX_SCREENSHOT_DPI is the host's dpi (96 without it).
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/PolicyScreenshots.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgDownloadProgress.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgGroupSet.h"
#include "Business/Pentrix/PentrixTestHost.h"
#include "Business/Pentrix/Plugin/PentrixGlobals.h"
#include "Common/Utility/PluginGlobals.h"
#include "support/ScriptedPresenter.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(PolicyDialogScreens, ProgressAndGroupSettings)
{
    if (!ScreenshotsWanted())
        GTEST_SKIP() << "CALVOX_SCREENSHOT_DIR is not set";
    PentrixTestHost host;
    host.dpi = ScreenshotDpi();
    SetPluginHost(&host);
    SetPentrixHost(&host);

    CDlgDownloadProgress progress(nullptr, CDlgDownloadProgress::kOwnerDataManager, nullptr);
    ASSERT_TRUE(progress.Create());
    progress.ShowDownloading();
    progress.SetRange(0, 9);
    progress.SetPos(4);
    progress.SetText("正在下载持仓数据...");
    EXPECT_TRUE(SaveWindowShot(progress, "download-progress", host.dpi));
    progress.SetText("所需数据未全部下载完成，请重试--数据下载超时！");
    EXPECT_TRUE(SaveWindowShot(progress, "download-progress-failed", host.dpi));
    progress.DestroyWindow();

    ScriptedPresenter presenter;
    CRichesManagerSetting settings;
    settings.Set(settings_field::kResubmitDate, DWORD{20261215});
    settings.Set(settings_field::kResubmitTime, DWORD{93005});
    CDlgGroupSet dialog(nullptr, settings);
    presenter.RunNextDialog([&](CDialog& d) {
        d.ShowWindow(SW_SHOW);
        EXPECT_TRUE(SaveWindowShot(d, "group-settings", host.dpi));
        d.EndDialog(IDCANCEL);
        return IDCANCEL;
    });
    (void)dialog.DoModal();
    SetPentrixHost(nullptr);
    SetPluginHost(nullptr);
}

}  // namespace
