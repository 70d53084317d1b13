#include "Platform/Widgets/WebBrowser.h"

#include "peers/FundDocumentService/CFundDocumentServicePeer.h"
#include "support/TempFolder.h"
#include "support/Waits.h"

#include <QApplication>
#include <QObject>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>

namespace {

// What a window's page hands back through window.external.
class RecordingBridge final : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void Report(const QString& text) { reports.push_back(text.toStdString()); }
    std::vector<std::string> reports;
};

// A bridge that answers names beginning with "ab" with its one property.
class PrefixBridge final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("ExternalNamePrefix", "ab=abc")
    Q_PROPERTY(QString abc READ Abc CONSTANT)
public:
    [[nodiscard]] QString Abc() const { return QStringLiteral("值"); }
};

constexpr const char* kBrowserPage = R"(<html><body><p>概要</p><script>
function Join(a, b) { return a + '|' + b; }
function Fail() { throw new Error('no'); }
function HasBridge() { return typeof qt !== 'undefined' && !!qt.webChannelTransport; }
function Go(address) { window.location.href = address; }
var viewer = { name: 'v', page: function (n) { return this.name + n; } };
</script></body></html>)";

// A control in a window, a page peer on loopback and a way to wait for the control's answers.
class WebEngineBrowser : public ::testing::Test {
protected:
    void SetUp() override
    {
        browser = plat::MakeWebBrowser(&window);
        browser->OnDocumentComplete([this](const std::string& url) { completed.push_back(url); });
        peer.SetAnswer(200, kBrowserPage, "text/html; charset=utf-8");
    }

    [[nodiscard]] std::string PeerAddress(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(peer.Port()) + path;
    }
    [[nodiscard]] bool WaitForDocuments(std::size_t count)
    {
        return PumpUntilOrCap([&] { return completed.size() >= count; }, 60'000);
    }
    // The page function's result, or nothing when it could not be called.
    std::optional<std::string> Call(const std::string& name, const std::vector<std::string>& args)
    {
        bool answered = false;
        std::optional<std::string> result;
        browser->CallPageFunction(name, args, [&](bool called, const std::string& value) {
            answered = true;
            if (called)
                result = value;
        });
        EXPECT_TRUE(PumpUntilOrCap([&] { return answered; }, 60'000)) << name;
        return result;
    }

    QWidget window;
    CFundDocumentServicePeer peer;
    std::unique_ptr<IWebBrowser> browser;
    std::vector<std::string> completed;
};

TEST_F(WebEngineBrowser, LoadsAPageFromALoopbackPeerAndCallsItsFunctions)
{
    EXPECT_EQ(browser->Widget()->contextMenuPolicy(), Qt::NoContextMenu);
    const std::string address = PeerAddress("/docs/summary.html");
    browser->Navigate(address);
    EXPECT_EQ(browser->Location(), address);
    ASSERT_TRUE(WaitForDocuments(1));
    EXPECT_EQ(completed[0], address);
    ASSERT_FALSE(peer.Requests().empty());
    EXPECT_EQ(peer.Requests()[0].line, "GET /docs/summary.html HTTP/1.1");

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::optional<std::string> result;
    };
    const Case cases[] = {
        // Arguments are data: quotes and script text arrive as they were given.
        {"Join", {"1", "'); Fail(); //\"\n"}, "1|'); Fail(); //\"\n"},
        {"Join", {"甲"}, "甲|undefined"},
        {"viewer.page", {"7"}, "v7"},  // called on its owner
        {"Missing", {}, std::nullopt},
        {"viewer.missing.deeper", {}, std::nullopt},
        {"Fail", {}, std::nullopt},
        {"Join()", {}, std::nullopt},  // a name is looked up, never run
        {"", {}, std::nullopt},
        {"HasBridge", {}, "false"},  // a page from an address gets no bridge
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call(c.name, c.args), c.result) << c.name;

    browser->Reload();
    ASSERT_TRUE(WaitForDocuments(2));
    EXPECT_EQ(completed[1], address);
    EXPECT_GE(peer.Requests().size(), 2u);
}

// What a page call was answered, and how often.
struct SPageCallAnswers {
    int count = 0;
    bool called = false;
    [[nodiscard]] IWebBrowser::PageCallDone Done()
    {
        return [this](bool wasCalled, const std::string&) {
            ++count;
            called = wasCalled;
        };
    }
};

// A call still waiting when the program replaces the page is answered "not called" before the
// request returns, once, and never left to the caller's own cap; so is one waiting as the control
// goes.
TEST_F(WebEngineBrowser, ACallWaitingWhenTheProgramReplacesThePageIsAnsweredNotCalledAtOnce)
{
    browser->Navigate(PeerAddress("/first.html"));
    ASSERT_TRUE(WaitForDocuments(1));
    const std::pair<const char*, std::function<void()>> replacements[] = {
        {"Navigate", [&] { browser->Navigate(PeerAddress("/second.html")); }},
        {"SetHtml", [&] { browser->SetHtml(kBrowserPage); }},
        {"Reload", [&] { browser->Reload(); }},
        {"GoBack", [&] { browser->GoBack(); }},
    };
    for (const auto& [name, replace] : replacements) {
        SCOPED_TRACE(name);
        const std::size_t shown = completed.size();
        SPageCallAnswers answers;
        browser->CallPageFunction("Join", {"1", "2"}, answers.Done());
        replace();
        EXPECT_EQ(answers.count, 1);
        EXPECT_FALSE(answers.called);
        ASSERT_TRUE(WaitForDocuments(shown + 1));
        EXPECT_EQ(answers.count, 1);  // the engine's own answer, if it came, is not passed on
        EXPECT_EQ(Call("Join", {"1", "2"}), "1|2");
    }
    // As the control goes; a call its answer makes then is answered too.
    SPageCallAnswers last;
    SPageCallAnswers askedAsItGoes;
    IWebBrowser* going = browser.get();
    browser->CallPageFunction("Join", {"1", "2"}, [&](bool called, const std::string& value) {
        last.Done()(called, value);
        going->CallPageFunction("Join", {"1", "2"}, askedAsItGoes.Done());
    });
    browser.reset();
    EXPECT_EQ(last.count, 1);
    EXPECT_FALSE(last.called);
    EXPECT_EQ(askedAsItGoes.count, 1);
}

// An answer that closes the window, and the control with it, while the program replaces the
// page: nothing more is asked of the control that went.
TEST_F(WebEngineBrowser, AnAnswerThatClosesTheControlAsThePageIsReplacedEndsTheRequest)
{
    browser->Navigate(PeerAddress("/first.html"));
    ASSERT_TRUE(WaitForDocuments(1));
    SPageCallAnswers answers;
    IWebBrowser* control = browser.get();
    browser->CallPageFunction("Join", {"1", "2"}, [&](bool called, const std::string& value) {
        answers.Done()(called, value);
        browser.reset();
    });
    control->Navigate(PeerAddress("/second.html"));
    EXPECT_EQ(answers.count, 1);
    EXPECT_EQ(browser, nullptr);
}

// Calls made on a page while another replaces it, whether the page led there itself or the
// program asked for it, all have their answer by the time the new document is complete: no
// caller waits for an answer the engine would never give.
TEST_F(WebEngineBrowser, CallsMadeWhileAPageIsReplacedAreAnsweredByTheTimeTheNextDocumentIsComplete)
{
    browser->Navigate(PeerAddress("/first.html"));
    ASSERT_TRUE(WaitForDocuments(1));
    std::vector<SPageCallAnswers> answers(8);
    std::size_t made = 0;
    std::vector<int> answeredAtComplete;
    browser->OnDocumentComplete([&](const std::string& url) {
        completed.push_back(url);
        for (const SPageCallAnswers& a : answers)
            answeredAtComplete.push_back(a.count);
    });
    // Calls made each time the waits look, until the document is complete.
    const auto callUntilComplete = [&](std::size_t documents, std::size_t upTo) {
        return PumpUntilOrCap(
            [&] {
                if (completed.size() >= documents)
                    return true;
                if (made < upTo)
                    browser->CallPageFunction("Join", {"1", "2"}, answers[made++].Done());
                return false;
            },
            60'000);
    };
    // The page leads elsewhere by itself, and the calls after it reach a document on its way out.
    browser->CallPageFunction("Go", {PeerAddress("/second.html")}, answers[made++].Done());
    browser->CallPageFunction("Join", {"1", "2"}, answers[made++].Done());
    ASSERT_TRUE(callUntilComplete(2, 4));
    const std::size_t beforeSecond = made;
    // The program's request, with calls made as its load goes on.
    browser->Navigate(PeerAddress("/third.html"));
    ASSERT_TRUE(callUntilComplete(3, answers.size()));
    ASSERT_EQ(answeredAtComplete.size(), 2 * answers.size());
    for (std::size_t i = 0; i < made; ++i)
        EXPECT_EQ(answeredAtComplete[(i < beforeSecond ? 0 : answers.size()) + i], 1) << "call " << i;
}

// Two pages of the machine's files: the control tells where it has gone before each document
// is complete, goes back to the first as the program's request, and, silent, lets a page's
// alert show nothing (a dialog would hold the page's script, and this test, until closed).
TEST_F(WebEngineBrowser, TellsWhereItWentGoesBackAndStaysSilent)
{
    TempFolder folder;
    std::ofstream(folder.File("first.html"))
        << "<html><head><title>first</title></head><body><script>alert('x');</script></body></html>";
    std::ofstream(folder.File("second.html")) << "<html><body>2</body></html>";
    const auto address = [&](const char* name) {
        return QUrl::fromLocalFile(QString::fromStdString(folder.File(name))).toString().toStdString();
    };
    std::vector<std::string> events;
    browser->OnNavigateComplete([&](const std::string& url) { events.push_back("went " + url); });
    browser->OnDocumentComplete([&](const std::string& url) {
        events.push_back("complete " + url);
        completed.push_back(url);
    });
    browser->SetSilent(true);
    browser->GoBack();  // nothing to go back to
    browser->Navigate(address("first.html"));
    ASSERT_TRUE(WaitForDocuments(1));
    browser->Navigate(address("second.html"));
    ASSERT_TRUE(WaitForDocuments(2));
    browser->GoBack();
    ASSERT_TRUE(WaitForDocuments(3));
    EXPECT_EQ(browser->Location(), address("first.html"));
    EXPECT_EQ(Call("document.title.trim", {}), "first");
    const std::string first = address("first.html");
    const std::string second = address("second.html");
    EXPECT_EQ(events, (std::vector<std::string>{"went " + first, "complete " + first, "went " + second,
                                                "complete " + second, "went " + first, "complete " + first}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(WebEngineBrowser, APageThatCannotLoadStillCompletes)
{
    // A port nothing listens on: the connection is refused at once.
    const std::string address = "http://127.0.0.1:1/missing.pdf";
    browser->Navigate(address);
    ASSERT_TRUE(WaitForDocuments(1));
    EXPECT_EQ(completed[0], address);
}

TEST_F(WebEngineBrowser, ShowsAPdfDocumentInTheEnginesViewer)
{
    peer.SetAnswer(200,
                   "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                   "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                   "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\n"
                   "trailer<</Root 1 0 R>>\n%%EOF\n",
                   "application/pdf");
    const std::string address = PeerAddress("/filePath/2024/508000.pdf");
    browser->Navigate(address);
    ASSERT_TRUE(WaitForDocuments(1));
    EXPECT_EQ(completed[0], address);
    // Shown in place (the viewer's frame), not handed to a download.
    EXPECT_EQ(Call("document.querySelector", {"embed"}), "[object HTMLEmbedElement]");
}

TEST_F(WebEngineBrowser, TheBridgeReachesOnlyTheProgramsOwnPages)
{
    RecordingBridge bridge;
    browser->SetBridge(&bridge);
    browser->SetHtml(std::string(kBrowserPage) + "<script>document.addEventListener('bridgeready', function () {"
                                                 " window.external.Report('读过'); });</script>");
    ASSERT_TRUE(WaitForDocuments(1));
    EXPECT_EQ(completed[0], "");
    EXPECT_EQ(browser->Location(), "");
    ASSERT_TRUE(PumpUntilOrCap([&] { return !bridge.reports.empty(); }, 60'000));
    EXPECT_EQ(bridge.reports, (std::vector<std::string>{"读过"}));
    EXPECT_EQ(Call("HasBridge", {}), "true");
    // Shown again, it has the bridge again.
    browser->Reload();
    ASSERT_TRUE(WaitForDocuments(2));
    ASSERT_TRUE(PumpUntilOrCap([&] { return bridge.reports.size() == 2; }, 60'000));
    EXPECT_EQ(browser->Location(), "");

    // The page itself leads to a page from an address: the bridge is gone with the document.
    EXPECT_EQ(Call("Go", {PeerAddress("/remote.html")}), "");
    ASSERT_TRUE(WaitForDocuments(3));
    EXPECT_EQ(completed[2], PeerAddress("/remote.html"));
    EXPECT_EQ(Call("HasBridge", {}), "false");
    EXPECT_EQ(Call("external.Report", {"remote"}), std::nullopt);

    // And back on its own page it has the bridge again.
    browser->SetHtml(kBrowserPage);
    ASSERT_TRUE(WaitForDocuments(4));
    EXPECT_EQ(Call("HasBridge", {}), "true");
    EXPECT_EQ(bridge.reports, (std::vector<std::string>{"读过", "读过"}));  // none from the page from an address
}

// The page reads the bridge's names as a host's external object answers them: its own members,
// a name by its beginning (also written in full-width letters), and an error for any other.
TEST_F(WebEngineBrowser, TheBridgeAnswersItsNamesAndRaisesAnErrorForOthers)
{
    PrefixBridge bridge;
    browser->SetBridge(&bridge);
    browser->SetHtml("<html><body><script>var read = 'waiting';"
                     "function Read(name) { try { return String(window.external[name]); }"
                     " catch (e) { return e.name; } }"
                     "document.addEventListener('bridgeready', function () { read = 'ready'; });"
                     "function State() { return read; }</script></body></html>");
    ASSERT_TRUE(WaitForDocuments(1));
    // Asked again, a tenth of a second apart, until the object has come.
    for (int asked = 0; asked < 600 && Call("State", {}) != "ready"; ++asked)
        (void)PumpUntilOrCap([] { return false; }, 100);
    ASSERT_EQ(Call("State", {}), "ready");
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "值"},       {"abXYZ", "值"},    {"ab", "值"},           {"ａｂ9", "值"},
        {"aB", "TypeError"}, {"a", "TypeError"}, {"other", "TypeError"}, {"", "TypeError"},
    };
    for (const auto& [name, read] : cases)
        EXPECT_EQ(Call("Read", {name}), read) << name;
}

}  // namespace

#include "WebEngineBrowserTest.moc"
