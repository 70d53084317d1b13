/*
 * Runs the fund summary dialog with a real web engine against a peer document service, and checks
 * that the page loads, its script answers, the controls stand where the layout function puts them
 * and OK opens after the countdown. Two clocks are at work: page loading is awaited in real time
 * by pumping events, while the countdown moves when the fake clock is advanced. The checks run in
 * a callback that the presenter calls during DoModal, so it has to be registered before the dialog
 * is opened.
 */
#include "Common/Controls/CFundInfoBrowserDlg.h"
#include "Common/Controls/OrderDialogLayout.h"
#include "Platform/Widgets/WebBrowser.h"
#include "peers/FundDocumentService/CFundDocumentServicePeer.h"
#include "support/DpiHostScope.h"
#include "support/FakeClockScope.h"
#include "support/ScriptedPresenter.h"
#include "support/Waits.h"

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Title() gives the test a function to call in the loaded page; its Chinese answer also shows that
// the utf-8 text came through.
constexpr const char* kSummaryPage = R"(<html><head><title>基金概要</title></head>
<body style="font-family: 'AR PL UMing CN'"><h2>产品概要</h2><p>本基金为测试用的产品概要，请完整阅读。</p>
<script>function Title() { return document.title; }</script></body></html>)";

// With CALVOX_SCREENSHOT_DIR set (on a display server), the shown dialog is saved there for a
// person to look at, taken from the screen once the engine has drawn the page.
void SaveScreenshot(QWidget* dialog, QWidget* page, int dpi)
{
    const char* folder = std::getenv("CALVOX_SCREENSHOT_DIR");
    if (folder == nullptr)
        return;
    QScreen* screen = dialog->screen();
    const QRect frame(dialog->mapToGlobal(QPoint(0, 0)), dialog->size());
    const QRect pageArea(page->mapTo(dialog, QPoint(0, 0)), page->size());
    // A fresh grab is taken on each poll until a pixel in the page area is darker than mid-grey, a
    // sign that text was drawn. Every second pixel in each direction is looked at. If the wait
    // reaches its cap, the last grab is saved all the same.
    QImage shot;
    (void)PumpUntilOrCap([&] {
        shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
        for (int y = pageArea.top(); y < pageArea.bottom(); y += 2)
            for (int x = pageArea.left(); x < pageArea.right(); x += 2)
                if (qGray(shot.pixel(x, y)) < 128)
                    return true;
        return false;
    });
    (void)shot.save(QDir(QString::fromUtf8(folder)).filePath(QStringLiteral("fund-summary-%1dpi.png").arg(dpi)));
}

// The summary dialog as the investor meets it: the document from the service in the engine,
// above an OK button that the countdown on the platform's clock enables, at each dpi the
// program scales for.
TEST(FundDocumentDialogOnEngine, ShowsTheServicesDocumentAndCountsDown)
{
    for (const int dpi : {96, 120}) {
        SCOPED_TRACE(dpi);
        // The dpi, clock, presenter and service are set up anew in each round, before the dialog
        // exists, and outlive it.
        DpiHostScope host(dpi);
        FakeClockScope clock;
        ScriptedPresenter presenter;
        CFundDocumentServicePeer service;
        service.SetAnswer(200, kSummaryPage, "text/html; charset=utf-8");
        const std::string address = service.Origin() + "/filePath/2024/508000.html";
        presenter.RunNextDialog([&](CDialog& dlg) {
            auto& document = static_cast<CFundDocumentBrowserDlg&>(dlg);
            EXPECT_NE(qobject_cast<QWebEngineView*>(dlg.GetDlgItem(CFundDocumentBrowserDlg::kBrowserId)), nullptr);
            bool complete = false;
            // Set before show, so that a quick load cannot finish unnoticed.
            document.Browser()->OnDocumentComplete([&](const std::string&) { complete = true; });
            dlg.GetWidget()->show();
            EXPECT_TRUE(PumpUntilOrCap([&] { return complete; }, 60'000));
            std::string title;
            bool answered = false;
            // The value comes back later through the callback. A failed call leaves answered
            // false, and the wait below then fails.
            document.Browser()->CallPageFunction("Title", {}, [&](bool called, const std::string& value) {
                answered = called;
                title = value;
            });
            EXPECT_TRUE(PumpUntilOrCap([&] { return answered; }, 60'000));
            EXPECT_EQ(title, "基金概要");

            const QSize client = dlg.GetWidget()->size();
            QAbstractButton* ok = static_cast<QAbstractButton*>(dlg.GetDlgItem(IDOK));
            // The expected rectangles come from the dialog's own size and the real button's size,
            // so the check holds at both dpi values.
            const SBrowserDlgLayout layout = LayOutBrowserDlg(client, ok->size(), dpi);
            EXPECT_EQ(dlg.GetDlgItem(CFundDocumentBrowserDlg::kBrowserId)->geometry(), layout.browser);
            EXPECT_EQ(ok->geometry(), layout.ok);
            SaveScreenshot(dlg.GetWidget(), dlg.GetDlgItem(CFundDocumentBrowserDlg::kBrowserId), dpi);

            // The page's load took real time, the countdown none.
            for (int tick = 0; tick < 6; ++tick) {
                // Checked before each of the six steps: five bring the countdown from 5 to 0, and
                // the sixth enables the button.
                EXPECT_FALSE(ok->isEnabled()) << tick;
                clock.Advance(1000);
            }
            EXPECT_TRUE(ok->isEnabled());
            ok->click();
            return 0;
        });
        CFundInfoBrowserDlg dialog(address, "基金概要信息", RECT{0, 0, 640, 480});
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // Fatal, because the next line reads the first entry.
        ASSERT_FALSE(service.Requests().empty());
        EXPECT_EQ(service.Requests()[0].line, "GET /filePath/2024/508000.html HTTP/1.1");
    }
}

}  // namespace
