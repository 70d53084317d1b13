/*
 * Checks the browser control that is built on a QTextBrowser: it shows an address or given HTML,
 * and reports completion through the event loop, not inside the call. The test therefore pumps
 * events after each request before it looks at the reported addresses.
 */
#include "Platform/Widgets/WebBrowser.h"

#include <QCoreApplication>
#include <QTextBrowser>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(WebBrowserStandIn, ShowsWhatItIsGivenAndCompletesAfterTheCall)
{
    QWidget parent;
    std::unique_ptr<IWebBrowser> browser = plat::MakeWebBrowser(&parent);
    auto* view = qobject_cast<QTextBrowser*>(browser->Widget());
    ASSERT_NE(view, nullptr);
    std::vector<std::string> completed;
    browser->OnDocumentComplete([&](const std::string& url) { completed.push_back(url); });

    browser->Navigate("https://docs/a.pdf");
    EXPECT_TRUE(completed.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(completed, (std::vector<std::string>{"https://docs/a.pdf"}));
    EXPECT_EQ(browser->Location(), "https://docs/a.pdf");
    EXPECT_NE(view->toPlainText().toStdString().find("https://docs/a.pdf"), std::string::npos);

    browser->SetHtml("<p>揭示书</p>");
    QCoreApplication::processEvents();
    EXPECT_EQ(view->toPlainText().toStdString(), "揭示书");
    // HTML given directly has no address, so the earlier one must not linger.
    EXPECT_EQ(browser->Location(), "");

    // A completion still queued when the control goes is dropped.
    browser->Reload();
    browser.reset();
    QCoreApplication::processEvents();
    // Navigate and SetHtml account for the two; the reload's completion would have been a third.
    EXPECT_EQ(completed.size(), 2u);
}

}  // namespace
