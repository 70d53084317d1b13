/*
 * Opens the contract dialog on a real QWebEngineView, with a local HTTP peer as its document
 * service. Both tests queue a callback with RunNextDialog before DoModal; the callback works the
 * controls while the dialog is up and ends it by clicking OK. One test follows a single HTML page
 * through the enabling of the buttons, the other opens three addresses taken from the demo
 * settings. The peer's request log is read once the dialogs have closed.
 */
#include "Business/Mirelle/Suitability/CPDFBrowserDlg.h"
#include "Services/Settings/CSettings.h"
#include "peers/FundDocumentService/CFundDocumentServicePeer.h"
#include "support/ScriptedPresenter.h"
#include "support/Waits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* kContractPage = R"(<html><head><title>资产管理合同</title></head>
<body><h2>资产管理合同</h2><p>本合同为测试用的合同文本，请完整阅读。</p></body></html>)";

// The contract dialog as the investor meets it on the real engine: the statement box waits for
// the page, OK waits for the box, and a right click on the page opens no menu.
TEST(PDFBrowserDlgOnEngine, TheStatementWaitsForThePageAndOkForTheStatement)
{
    ScriptedPresenter presenter;
    CFundDocumentServicePeer service;
    service.SetAnswer(200, kContractPage, "text/html; charset=utf-8");
    const std::string address = service.Origin() + "/contract/2024/S001.html";
    presenter.RunNextDialog([&](CDialog& dlg) {
        auto* view = qobject_cast<QWebEngineView*>(dlg.GetDlgItem(mirelle::CPDFBrowserDlg::kBrowserId));
        // An ASSERT_ macro returns no value and so cannot stand in a lambda that returns int. A
        // null view is reported here, and the right click below is left out.
        EXPECT_NE(view, nullptr);
        auto* statement = qobject_cast<QAbstractButton*>(dlg.GetDlgItem(mirelle::CPDFBrowserDlg::kStatementId));
        auto* ok = qobject_cast<QAbstractButton*>(dlg.GetDlgItem(IDOK));
        EXPECT_FALSE(statement->isEnabled());
        EXPECT_FALSE(ok->isEnabled());
        dlg.GetWidget()->show();
        // The page loads asynchronously, so events are pumped until the box is enabled, for at
        // most 60,000 ms.
        EXPECT_TRUE(PumpUntilOrCap([&] { return statement->isEnabled(); }, 60'000));
        EXPECT_EQ(dlg.GetWidget()->windowTitle().toStdString(), "资产管理合同");

        // A right click on the page: no menu of the engine's or ours.
        if (view != nullptr) {
            // The web view hands its input to an inner widget, its focus proxy. An event sent to
            // the outer view alone could pass without the page's own menu handling ever seeing it.
            QWidget* target = view->focusProxy() != nullptr ? view->focusProxy() : view;
            QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20), target->mapToGlobal(QPoint(20, 20)));
            QApplication::sendEvent(target, &click);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(view->contextMenuPolicy(), Qt::NoContextMenu);
        }

        // Loading alone must not enable OK. Of the three clicks that follow, the first enables it,
        // the second disables it again, and the third leaves the box checked so that OK can be
        // used.
        EXPECT_FALSE(ok->isEnabled());
        statement->click();
        EXPECT_TRUE(ok->isEnabled());
        statement->click();
        EXPECT_FALSE(ok->isEnabled());
        statement->click();
        ok->click();
        return 0;
    });
    mirelle::CPDFBrowserDlg dialog(address, "资产管理合同", {0, 0, 0, 0});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_FALSE(service.Requests().empty());
    EXPECT_EQ(service.Requests()[0].line, "GET /contract/2024/S001.html HTTP/1.1");
}

// The demo's contract documents of a product, at the addresses the demo settings give (on the
// document service's own port), served by path and shown by the engine's PDF viewer.
TEST(PDFBrowserDlgOnEngine, TheDemoSettingsDocumentsOpenFromTheDemoDocumentService)
{
    ScriptedPresenter presenter;
    CFundDocumentServicePeer service;
    service.SetAnswer(404, "not found", "text/plain");
    ASSERT_TRUE(service.ServeFolder(CALVOX_SOURCE_DIR "tests/peers/FundDocumentService/fixtures"));
    CSettings settings;
    settings.ReadEContract(CALVOX_SOURCE_DIR "deploy/Settings/EContract.ini");
    const std::string demoOrigin = "http://127.0.0.1:9080";
    std::vector<std::string> asked;
    for (int index = 0; index < 3; ++index) {
        std::string address = settings.GetFundListText("960009", index);
        // With position 0, rfind tests how the address begins. This must hold first, because the
        // next lines cut and replace exactly demoOrigin's 21 characters.
        ASSERT_EQ(address.rfind(demoOrigin + "/", 0), 0u) << address;
        asked.push_back("GET " + address.substr(demoOrigin.size()) + " HTTP/1.1");
        // Only the origin is exchanged for the peer's. The path stays as the settings gave it, so
        // the request line noted above can still match.
        address.replace(0, demoOrigin.size(), service.Origin());
        presenter.RunNextDialog([](CDialog& dlg) {
            auto* statement = qobject_cast<QAbstractButton*>(dlg.GetDlgItem(mirelle::CPDFBrowserDlg::kStatementId));
            dlg.GetWidget()->show();
            EXPECT_TRUE(PumpUntilOrCap([&] { return statement->isEnabled(); }, 60'000));
            statement->click();
            qobject_cast<QAbstractButton*>(dlg.GetDlgItem(IDOK))->click();
            return 0;
        });
        mirelle::CPDFBrowserDlg dialog(address, "合同文本", {0, 0, 0, 0});
        EXPECT_EQ(dialog.DoModal(), IDOK) << address;
    }
    std::vector<std::string> lines;
    for (const CFundDocumentServicePeer::Request& request : service.Requests())
        lines.push_back(request.line);
    // The engine may send further requests, so each expected line is looked for anywhere in the
    // log.
    for (const std::string& line : asked)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

}  // namespace
