// The page-script object of the fund plug-in's five browsers on the real engine: a page shown in
// each reads window.external's one property under names beginning as "xxyyzz" does ("Wibble")
// and gets an unknown-name error for any other; a right click on it opens no menu.
#include "Business/Mirelle/OTCTrade/COTCFundTips.h"
#include "Business/Mirelle/Suitability/CPDFBrowserDlg.h"
#include "Business/Mirelle/Suitability/CWebConfirmDlg.h"
#include "Business/Mirelle/Suitability/FundDocumentDialogs.h"
#include "Common/Controls/CFundDocumentBrowserDlg.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Widgets/WebBrowser.h"
#include "support/PluginTestHost.h"
#include "support/ScriptedPresenter.h"
#include "support/StubHostView.h"
#include "support/StubTradeBusiWndManager.h"
#include "support/TempFolder.h"
#include "support/Waits.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

// The page reads four names once the object is there; Read() tells what each gave.
constexpr const char* kScriptPage = R"(<html><body><p>页面</p><script>
var read = 'waiting';
function Name(name) {
  try { return String(window.external[name]); } catch (e) { return e.name; }
}
document.addEventListener('bridgeready', function () {
  read = [Name('xxyyzz'), Name('xxAnything'), Name('ｘｘ'), Name('xy'), Name('Wibble')].join('|');
});
function Read() { return read; }
</script></body></html>)";
constexpr const char* kRead = "Wibble|Wibble|Wibble|TypeError|TypeError";

class TipsManager final : public StubTradeBusiWndManager {};

// The page function's result, or nothing when it could not be called.
std::optional<std::string> CallScript(IWebBrowser& browser, const char* name)
{
    bool answered = false;
    std::optional<std::string> result;
    browser.CallPageFunction(name, {}, [&](bool called, const std::string& value) {
        answered = true;
        if (called)
            result = value;
    });
    EXPECT_TRUE(PumpUntilOrCap([&] { return answered; }, 60'000)) << name;
    return result;
}

// Shows the page in the browser (unless the window showed it already), waits for its reading
// and right-clicks it.
void CheckPage(IWebBrowser& browser, bool showPage, const char* which)
{
    SCOPED_TRACE(which);
    if (showPage)
        browser.SetHtml(kScriptPage);
    // The page reads once the object has come: asked again, a tenth of a second apart.
    std::optional<std::string> read;
    for (int asked = 0; asked < 600 && (!read.has_value() || *read == "waiting"); ++asked) {
        if (asked > 0)
            (void)PumpUntilOrCap([] { return false; }, 100);
        read = CallScript(browser, "Read");
    }
    EXPECT_EQ(read, kRead);

    auto* view = qobject_cast<QWebEngineView*>(browser.Widget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->contextMenuPolicy(), Qt::NoContextMenu);
    QWidget* target = view->focusProxy() != nullptr ? view->focusProxy() : view;
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20), target->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(target, &click);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Runs the dialog's check inside its modal run, then ends it.
std::function<int(CDialog&)> Checking(const std::function<IWebBrowser*(CDialog&)>& browserOf, bool showPage,
                                      const char* which)
{
    return [=](CDialog& dialog) {
        dialog.GetWidget()->show();
        IWebBrowser* browser = browserOf(dialog);
        EXPECT_NE(browser, nullptr) << which;
        if (browser != nullptr)
            CheckPage(*browser, showPage, which);
        dialog.EndDialog(IDCANCEL);
        return IDCANCEL;
    };
}

TEST(PageScriptObjectOnEngine, EveryBrowserOfTheFundPlugInOffersItAndShowsNoMenu)
{
    ScriptedPresenter presenter;

    // 11015, the contract document.
    presenter.RunNextDialog(
        Checking([](CDialog& d) { return static_cast<mirelle::CPDFBrowserDlg&>(d).Browser(); }, true, "11015"));
    mirelle::CPDFBrowserDlg contract("", "资产管理合同", {0, 0, 0, 0});
    (void)contract.DoModal();

    // 11018, the suitability notice given as HTML text.
    presenter.RunNextDialog(
        Checking([](CDialog& d) { return static_cast<mirelle::CWebConfirmDlg&>(d).Browser(); }, false, "11018"));
    mirelle::CWebConfirmDlg notice;
    notice.SetPage(mirelle::CWebConfirmDlg::EPage::Html, kScriptPage);
    (void)notice.DoModal();

    // 11026 and 11029, the product summary and the risk disclosure as the fund views open them.
    for (const auto& [document, which] :
         {std::pair{mirelle::EFundDocument::Summary, "11026"}, std::pair{mirelle::EFundDocument::RiskTip, "11029"}}) {
        presenter.RunNextDialog(
            Checking([](CDialog& d) { return static_cast<CFundDocumentBrowserDlg&>(d).Browser(); }, true, which));
        (void)mirelle::RunFundDocumentDialog(document, "about:blank", nullptr);
    }
    EXPECT_EQ(presenter.PendingAnswers(), 0u);

    // 11031, the OTC branch's own window.
    TempFolder folder;
    TipsManager manager;
    PluginTestHost host;
    host.manager = &manager;
    host.appDir = folder.Path();
    SetPluginHost(&host);
    SetPluginManager(&manager);
    CWidgetWnd parent;
    (void)parent.CreateWidgetWindow(nullptr);
    parent.GetWidget()->resize(800, 600);
    parent.GetWidget()->show();
    StubHostView hostView{parent};
    auto* tips = new COTCFundTips;
    ASSERT_EQ(tips->Create(&hostView), TRUE);
    tips->GetWidget()->resize(780, 580);
    ASSERT_NE(tips->Browser(), nullptr);
    // The window opens its own page; the one shown here follows once that has come, since a page
    // function called while a page is being replaced may never be answered.
    bool ownPageIn = false;
    tips->Browser()->OnDocumentComplete([&](const std::string&) { ownPageIn = true; });
    ASSERT_TRUE(PumpUntilOrCap([&] { return ownPageIn; }, 60'000));
    tips->Browser()->OnDocumentComplete(nullptr);
    CheckPage(*tips->Browser(), true, "11031");
    tips->Close();
    SetPluginManager(nullptr);
    SetPluginHost(nullptr);
}

}  // namespace
