// For looking at the windows: with CALVOX_SCREENSHOT_DIR set (under a virtual X server with
// QT_QPA_PLATFORM=xcb), the download progress window, the group settings dialog and the
// market-data client's question and import dialogs are shown
// and saved as "<window>-<dpi>.png"; CALVOX_SCREENSHOT_DPI is the host's dpi (96 without it).
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgDownloadProgress.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgGroupSet.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgQORBRequestMsg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgSignalImport.h"
#include "Business/Pentrix/PentrixTestHost.h"
#include "Business/Pentrix/Plugin/PentrixGlobals.h"
#include "Common/Utility/PluginGlobals.h"
#include "support/ScriptedPresenter.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

void Settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

bool Save(CWnd& window, const QString& name, int dpi)
{
    Settle();
    QWidget* widget = CWidgetWnd::WidgetOf(&window);
    const QPixmap shot = widget->screen()->grabWindow(0, widget->x(), widget->y(), widget->frameGeometry().width(),
                                                      widget->frameGeometry().height());
    return shot.save(qEnvironmentVariable("CALVOX_SCREENSHOT_DIR") + "/" + name + "-" + QString::number(dpi) + ".png");
}

// The host at the screenshot's dpi, for the plug-in and its shared controls.
struct ScreenshotHost {
    ScreenshotHost()
    {
        host.dpi = qEnvironmentVariableIntValue("CALVOX_SCREENSHOT_DPI");
        if (host.dpi == 0)
            host.dpi = 96;
        SetPluginHost(&host);
        SetPentrixHost(&host);
    }
    ~ScreenshotHost()
    {
        SetPentrixHost(nullptr);
        SetPluginHost(nullptr);
    }
    PentrixTestHost host;
};

TEST(PolicyDialogScreens, ProgressAndGroupSettings)
{
    if (qEnvironmentVariableIsEmpty("CALVOX_SCREENSHOT_DIR"))
        GTEST_SKIP() << "CALVOX_SCREENSHOT_DIR is not set";
    ScreenshotHost scope;
    PentrixTestHost& host = scope.host;

    CDlgDownloadProgress progress(nullptr, CDlgDownloadProgress::kOwnerDataManager, nullptr);
    ASSERT_TRUE(progress.Create());
    progress.ShowDownloading();
    progress.SetRange(0, 9);
    progress.SetPos(4);
    progress.SetText("正在下载持仓数据...");
    EXPECT_TRUE(Save(progress, "download-progress", host.dpi));
    progress.SetText("所需数据未全部下载完成，请重试--数据下载超时！");
    EXPECT_TRUE(Save(progress, "download-progress-failed", host.dpi));
    progress.DestroyWindow();

    ScriptedPresenter presenter;
    CRichesManagerSetting settings;
    settings.Set(settings_field::kResubmitDate, DWORD{20261215});
    settings.Set(settings_field::kResubmitTime, DWORD{93005});
    CDlgGroupSet dialog(nullptr, settings);
    presenter.RunNextDialog([&](CDialog& d) {
        d.ShowWindow(SW_SHOW);
        EXPECT_TRUE(Save(d, "group-settings", host.dpi));
        d.EndDialog(IDCANCEL);
        return IDCANCEL;
    });
    (void)dialog.DoModal();
}

TEST(PolicyDialogScreens, ClientRequestDialogs)
{
    if (qEnvironmentVariableIsEmpty("CALVOX_SCREENSHOT_DIR"))
        GTEST_SKIP() << "CALVOX_SCREENSHOT_DIR is not set";
    ScreenshotHost scope;
    PentrixTestHost& host = scope.host;
    ScriptedPresenter presenter;
    const auto shoot = [&](const char* name) {
        presenter.RunNextDialog([&host, name](CDialog& d) {
            d.ShowWindow(SW_SHOW);
            EXPECT_TRUE(Save(d, name, host.dpi));
            d.EndDialog(IDCANCEL);
            return IDCANCEL;
        });
    };

    CDlgQORBRequestMsg question(nullptr);
    question.SetMessage(2, "  是否授权 行情客户端 查询您的信息\r\n\r\n      查询内容包括：成交、持仓等信息\r\n",
                        "查询信息");
    shoot("client-query-question");
    (void)question.DoModal();
    CDlgQORBRequestMsg notice(nullptr);
    notice.SetMessage(1, "非当前资金账号，请确认资金账号一致性", "错误");
    shoot("client-notice");
    (void)notice.DoModal();

    TempFolder folder;
    CDlgSignalImport import(nullptr, folder.Path() + "/win.ini");
    import.SetClientName("行情客户端");
    shoot("signal-import");
    (void)import.DoModal();
}

}  // namespace
