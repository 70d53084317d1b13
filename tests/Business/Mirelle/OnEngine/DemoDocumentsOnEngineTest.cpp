// The demo's fund documents as scripts/run.sh serves them: every loopback address the demo
// deployment settings name lies on the document peer's port and is answered by it, and the risk
// disclosure of an OTC purchase (the first-trade book the demo trading server names for 960001,
// at the address the fund windows build from the settings) shows its document in the browser.
#include "Business/Mirelle/Shared/SMirelleDeployment.h"
#include "Common/Controls/CFundRiskTipBrowserDlg.h"
#include "Platform/Folders.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "Platform/Widgets/WebBrowser.h"
#include "peers/FundDocumentService/CFundDocumentServicePeer.h"
#include "peers/FundDocumentService/DemoDocuments.h"
#include "support/ScriptedPresenter.h"
#include "support/Waits.h"
#include "support/XServer.h"
#include "support/XServerInput.h"

#include <QAbstractButton>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kDemoDocuments = CALVOX_SOURCE_DIR "tests/peers/FundDocumentService/fixtures";
// The origin of the document peer scripts/run.sh starts.
const std::string kDemoOrigin = "http://127.0.0.1:9080";
// The book the demo trading server names for an odd fund code (its first-trade flag is 1).
constexpr const char* kBookOf960001 = "demo/book-960001.html";

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The status line's code of a GET of path from the peer on this thread, 0 without an answer.
int StatusOf(const CFundDocumentServicePeer& peer, const std::string& path)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), peer.Port());
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    bool sent = false;
    QByteArray answer;
    (void)PumpUntilOrCap([&] {
        if (!sent && socket.state() == QAbstractSocket::ConnectedState) {
            socket.write(request.data(), static_cast<qint64>(request.size()));
            sent = true;
        }
        answer += socket.readAll();
        return sent && socket.state() == QAbstractSocket::UnconnectedState;
    });
    answer += socket.readAll();
    const QRegularExpressionMatch status =
        QRegularExpression(QStringLiteral("^HTTP/1\\.1 (\\d+) ")).match(QString::fromLatin1(answer));
    return status.hasMatch() ? status.captured(1).toInt() : 0;
}

// Every loopback address of the demo's settings files (the enciphered connection settings
// aside), with the key that names it ("" inside other text).
struct SNamedAddress {
    std::string file;
    std::string key;
    std::string address;
};

std::vector<SNamedAddress> DemoAddresses()
{
    std::vector<SNamedAddress> found;
    const QRegularExpression address(QStringLiteral("https?://127\\.0\\.0\\.1:[0-9]+[^\\s;,\"]*"));
    for (const char* file : {"Deployment.ini", "EContract.ini", "Product.ini", "Sablet.ini"}) {
        const std::string text = FileText(std::string(CALVOX_SOURCE_DIR "deploy/Settings/") + file);
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(';', 0) == 0)
                continue;
            const std::string key = line.substr(0, line.find('='));
            for (QRegularExpressionMatchIterator it = address.globalMatch(QString::fromLatin1(line)); it.hasNext();)
                found.push_back({file, key, it.next().captured(0).toStdString()});
        }
    }
    return found;
}

TEST(DemoDocumentsOnEngine, EveryAddressOfTheDemoSettingsIsServedByTheRunScriptsDocumentPeer)
{
    // The port the settings name is the one scripts/run.sh starts the document peer on.
    ASSERT_NE(FileText(CALVOX_SOURCE_DIR "scripts/run.sh").find("build/bin/fund-document-peer --port 9080 &"),
              std::string::npos);
    CFundDocumentServicePeer peer;
    ASSERT_TRUE(ServeDemoDocuments(peer, kDemoDocuments));
    const std::vector<SNamedAddress> addresses = DemoAddresses();
    ASSERT_GE(addresses.size(), 10u);
    for (const SNamedAddress& named : addresses) {
        SCOPED_TRACE(named.file + " " + named.key + " " + named.address);
        // The document service's own addresses are https for a client that trusts only the
        // system's authorities: no loopback peer can stand in for them.
        if (named.key == "ServiceUrl" || named.key == "TestServiceUrl")
            continue;
        ASSERT_EQ(named.address.rfind(kDemoOrigin, 0), 0u);
        const std::string path = named.address.substr(kDemoOrigin.size());
        std::vector<std::string> pages;
        if (named.key == "WebSite")
            pages = {path + "/main/include/sdxgfxjss.html", path + "/main/include/sdxfxjss.html"};
        else if (!path.empty() && path.back() == '/')
            pages = {path + kBookOf960001, path + "demo/summary-960002.html"};
        else
            pages = {path};
        for (const std::string& page : pages)
            EXPECT_EQ(StatusOf(peer, page), 200) << page;
    }
    // Anything else is not found, not an empty page.
    EXPECT_EQ(StatusOf(peer, "/path/path/demo/book-96000.html"), 404);
    EXPECT_EQ(StatusOf(peer, "/elsewhere/demo/book-960001.html"), 404);
}

TEST(DemoDocumentsOnEngine, ThePurchasesRiskDisclosureShowsItsDocument)
{
    plat::SetProgramFolder(CALVOX_SOURCE_DIR "deploy/");
    const std::string address = FundDocumentAddress(ReadMirelleDeployment(), 0, kBookOf960001);
    plat::SetProgramFolder("");
    ASSERT_EQ(address, kDemoOrigin + "/path/path/" + kBookOf960001);
    CFundDocumentServicePeer peer;
    ASSERT_TRUE(ServeDemoDocuments(peer, kDemoDocuments));
    ScriptedPresenter presenter;
    std::string title;
    std::string text;
    presenter.RunNextDialog([&](CDialog& dlg) {
        auto& document = static_cast<CFundDocumentBrowserDlg&>(dlg);
        bool complete = false;
        document.Browser()->OnDocumentComplete([&](const std::string&) { complete = true; });
        dlg.GetWidget()->show();
        EXPECT_TRUE(PumpUntilOrCap([&] { return complete; }, 60'000));
        auto* view = qobject_cast<QWebEngineView*>(dlg.GetDlgItem(CFundDocumentBrowserDlg::kBrowserId));
        if (view != nullptr) {
            title = view->title().toStdString();
            bool read = false;
            view->page()->toPlainText([&](const QString& plain) {
                text = plain.toStdString();
                read = true;
            });
            EXPECT_TRUE(PumpUntilOrCap([&] { return read; }, 60'000));
        }
        return IDCANCEL;
    });
    CFundRiskTipBrowserDlg dialog(peer.Origin() + address.substr(kDemoOrigin.size()), "风险揭示书",
                                  RECT{0, 0, 640, 480});
    (void)dialog.DoModal();
    EXPECT_EQ(title, "基金风险揭示书（960001）");
    EXPECT_NE(text.find("基金投资有风险"), std::string::npos) << text;
    ASSERT_FALSE(peer.Requests().empty());
    EXPECT_EQ(peer.Requests()[0].line, "GET /path/path/demo/book-960001.html HTTP/1.1");
}

// On a real X display without a window manager (ctest's DemoDisclosureOnXServer): the purchase's
// risk disclosure, which sends itself to the back of the window stack once shown, opens above
// the main window all the same and takes the keys typed, before the investor clicks anything.
TEST(DemoDocumentsOnEngine, TheRiskDisclosureOpensAboveTheMainWindowAndTakesKeysWithoutAClick)
{
    CALVOX_SKIP_UNLESS_ON_X_SERVER();
    if (std::getenv("CALVOX_WITH_WINDOW_MANAGER") != nullptr)
        GTEST_SKIP() << "without a window manager only";
    CFundDocumentServicePeer peer;
    ASSERT_TRUE(ServeDemoDocuments(peer, kDemoDocuments));
    CWidgetWnd mainWindow;
    ASSERT_TRUE(mainWindow.CreateWidgetWindow(nullptr));
    mainWindow.GetWidget()->setGeometry(0, 0, 1000, 700);
    mainWindow.GetWidget()->show();
    ASSERT_TRUE(xserver::SettleUntil([&] { return mainWindow.GetWidget()->windowHandle()->isExposed(); }));

    CFundRiskTipBrowserDlg dialog(peer.Origin() + "/path/path/" + kBookOf960001, "风险揭示书", RECT{0, 0, 640, 480},
                                  &mainWindow);
    bool onTop = false;
    bool hadKeyboard = false;
    bool keysReached = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* shown = dialog.GetWidget();
        if (shown == nullptr || !shown->isVisible() || !shown->windowHandle()->isExposed())
            return;
        look.stop();
        // Long enough for the dialog's own code to have sent it back; the platform's answer may
        // come a moment later.
        (void)xserver::SettleUntil([] { return false; }, 300);
        onTop = xserver::SettleUntil([&] { return xserver::StandsAbove(shown, mainWindow.GetWidget()); }, 3000);
        hadKeyboard = xserver::SettleUntil([&] { return xserver::HasKeyboard(shown); }, 3000);
        keysReached = xserver::TypeReaches(shown, QStringLiteral("a"));
        dialog.EndDialog(IDCANCEL);
    });
    look.start(20);
    // The program's presenter, as it runs every dialog.
    (void)dialog.DoModal();
    EXPECT_TRUE(onTop);
    EXPECT_TRUE(hadKeyboard);
    EXPECT_TRUE(keysReached);
    mainWindow.DestroyWindow();
}

}  // namespace
