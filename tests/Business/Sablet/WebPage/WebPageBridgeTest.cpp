/*
 * Tests both directions between a web page and its host without a real browser. Script calls go
 * through CWebPage or CallPageScript into a fake browser, whose recorded list shows what reached
 * the document and in which order. In the other direction a page speaks by opening an address, so
 * PageMessages is tested on cutting the payload out of that address and on deciding which document
 * may send one. Those checks work on plain strings and need no window.
 */
#include "Business/Sablet/WebPage/CWebPage.h"
#include "Business/Sablet/WebPage/PageMessages.h"

#include "Business/Sablet/FakePageBrowser.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(WebPageBridge, CallsGoToTheDocumentInOrderAndFailuresKeepTheirReason)
{
    QWidget window;
    FakePageBrowser browser(&window);

    CWebPage page;
    EXPECT_FALSE(page.CallScript("addSubmitBtn", {}));
    EXPECT_EQ(page.LastError(), "JSCall Error:\nCannot GetScript");
    EXPECT_FALSE(page.AttachDocument(nullptr));
    // The second failure replaces the text of the first, so LastError has to be read before the
    // next call.
    EXPECT_EQ(page.LastError(), "JSCall Error:\nNULL pointer");

    ASSERT_TRUE(page.AttachDocument(&browser));
    bool ran = false;
    // With the function missing, CallScript still returns true: the result says the call was
    // handed over, while the callback's flag says whether the function ran.
    browser.functionsPresent = false;
    EXPECT_TRUE(page.CallScript("addQuestion", {"radio", "1、<b>题</b>", "&1:A:A、是"},
                                [&](bool called, const std::string&) { ran = called; }));
    EXPECT_FALSE(ran);
    // A counter's text goes as an argument as it is, never into script text.
    CallPageScript(&browser, "setQusArray", {"&Q1&Q2"});
    CallPageScript(nullptr, "setQusArray", {"&Q1"});
    // Two entries prove three things: calls made before the attach are not kept for later, a call
    // to a missing function is still recorded, and a null browser is passed over silently.
    EXPECT_EQ(browser.calls, (std::vector<SPageCall>{{"addQuestion", {"radio", "1、<b>题</b>", "&1:A:A、是"}},
                                                     {"setQusArray", {"&Q1&Q2"}}}));

    // Number 0 and a number without a system text share one fixed fallback, so the result is not
    // empty for them.
    EXPECT_EQ(FormatSystemError(2), "No such file or directory");
    EXPECT_EQ(FormatSystemError(0), "FormatMessage Netive Error");
    EXPECT_EQ(FormatSystemError(987654), "FormatMessage Netive Error");
}

TEST(WebPageBridge, PayloadsFollowTheirExactPrefix)
{
    struct Case {
        const char* address;
        const char* prefix;
        // No value means the address is not this message; an empty string means the message came
        // with nothing behind its prefix.
        std::optional<std::string> payload;
    };
    // The prefix must match from the first character, with its case and its final semicolon.
    const Case cases[] = {
        {"javascript:submit();Q1:A|Q2:B|", "javascript:submit();", "Q1:A|Q2:B|"},
        {"javascript:submit();", "javascript:submit();", ""},
        {"javascript:MsgBox();%E6%8F%90", "javascript:MsgBox();", "%E6%8F%90"},  // no escapes decoded
        {"JavaScript:submit();Q1:A|", "javascript:submit();", std::nullopt},
        {"javascript:submit()", "javascript:submit();", std::nullopt},
        {"javascript:tpSubmit();x", "javascript:submit();", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageMessages::Payload(c.address, c.prefix), c.payload) << c.address;
}

TEST(WebPageBridge, OnlyTheExpectedDocumentMaySpeak)
{
    const std::string root = "https://trade.example.cn/wsyyt/";
    struct Case {
        const char* document;
        bool site;
    };
    // Scheme, host, port and file name must agree with the root, but the root's folder does not
    // count: /other/fxcp.html passes. Port 443 equals the https default, while a user name before
    // the host or a longer host name is refused.
    const Case cases[] = {
        {"https://trade.example.cn/wsyyt/fxcp.html", true},   {"https://trade.example.cn/other/fxcp.html?x=1", true},
        {"https://trade.example.cn:443/fxcp.html", true},     {"http://trade.example.cn/wsyyt/fxcp.html", false},
        {"https://evil.example.cn/fxcp.html", false},         {"https://trade.example.cn.evil.cn/fxcp.html", false},
        {"https://trade.example.cn:8443/fxcp.html", false},   {"https://user@trade.example.cn/fxcp.html", false},
        {"https://trade.example.cn/wsyyt/index.html", false}, {"https://trade.example.cn/wsyyt/fxcp.html.evil", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageMessages::IsSitePage(c.document, root, "fxcp.html"), c.site) << c.document;
    EXPECT_FALSE(PageMessages::IsSecureSiteRoot("http://trade.example.cn/"));
    // A plain http root is refused even for a document that matches it exactly.
    EXPECT_FALSE(
        PageMessages::IsSitePage("http://trade.example.cn/fxcp.html", "http://trade.example.cn/", "fxcp.html"));
    EXPECT_FALSE(PageMessages::IsSecureSiteRoot("https:///fxcp"));
    // Plain http only to this machine, and then only its own scheme, host and port speak.
    const std::string local = "http://127.0.0.1:9080/wsyyt/";
    for (const char* root : {"http://127.0.0.1:9080/wsyyt/", "http://localhost/", "http://[::1]:9080/"})
        EXPECT_TRUE(PageMessages::IsSecureSiteRoot(root)) << root;
    for (const char* root : {"http://127.0.0.2/", "http://localhost.evil.cn/", "ftp://127.0.0.1/", "file:///tmp/"})
        EXPECT_FALSE(PageMessages::IsSecureSiteRoot(root)) << root;
    EXPECT_TRUE(PageMessages::IsSitePage("http://127.0.0.1:9080/wsyyt/fxcp.html", local, "fxcp.html"));
    EXPECT_FALSE(PageMessages::IsSitePage("https://127.0.0.1:9080/wsyyt/fxcp.html", local, "fxcp.html"));
    EXPECT_FALSE(PageMessages::IsSitePage("http://127.0.0.1:9081/wsyyt/fxcp.html", local, "fxcp.html"));
    // Without a port the address means port 80, which is not the root's 9080.
    EXPECT_FALSE(PageMessages::IsSitePage("http://127.0.0.1/wsyyt/fxcp.html", local, "fxcp.html"));

    const std::string folder = "/opt/app/Plugins/jspage/jycx/wltp";
    EXPECT_TRUE(PageMessages::IsLocalPage("file:///opt/app/Plugins/jspage/jycx/wltp/tpya.html?gpdm=600000", folder,
                                          "tpya.html"));
    // This address begins with the folder's text, so comparing beginnings is not enough: the two
    // ".." steps lead out of it.
    EXPECT_FALSE(
        PageMessages::IsLocalPage("file:///opt/app/Plugins/jspage/jycx/wltp/../../x/tpya.html", folder, "tpya.html"));
    EXPECT_FALSE(PageMessages::IsLocalPage("file:///tmp/tpya.html", folder, "tpya.html"));
    EXPECT_FALSE(PageMessages::IsLocalPage("https://opt/app/Plugins/jspage/jycx/wltp/tpya.html", folder, "tpya.html"));
}

}  // namespace
