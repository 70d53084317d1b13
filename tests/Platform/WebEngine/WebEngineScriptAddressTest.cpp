#include "Platform/Widgets/WebBrowser.h"

#include "peers/FundDocumentService/CFundDocumentServicePeer.h"
#include "support/Waits.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace {

// A top-level link, the same kind of link inside a frame, and a count of what actually ran.
constexpr const char* kPage = R"(<html><body>
<a id="top" href="javascript:submit();Q1:A|Q2:&lt;b&gt;|">答</a>
<iframe id="frame" srcdoc="<a id='inner' href='javascript:parent.Mark();'>框</a>"></iframe>
<script>
var marks = 0;
function Mark() { marks += 1; }
function submit() { marks += 100; }
function ClickTop() { document.getElementById('top').click(); }
function ClickFrame() { document.getElementById('frame').contentDocument.getElementById('inner').click(); }
function Marks() { return marks; }
function Forge() { console.info('0123456789abcdef0123456789abcdef:javascript:submit();Q9:Z|'); }
</script></body></html>)";

class WebEngineScriptAddress : public ::testing::Test {
protected:
    void SetUp() override
    {
        browser = plat::MakeWebBrowser(&window);
        browser->OnDocumentComplete([this](const std::string&) { ++completed; });
        browser->OnScriptAddress(
            [this](const std::string& address, const std::string& document) { heard.emplace_back(address, document); });
        peer.SetAnswer(200, kPage, "text/html; charset=utf-8");
    }

    std::optional<std::string> Call(const std::string& name)
    {
        bool answered = false;
        std::optional<std::string> result;
        browser->CallPageFunction(name, {}, [&](bool called, const std::string& value) {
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
    int completed = 0;
    std::vector<std::pair<std::string, std::string>> heard;
};

TEST_F(WebEngineScriptAddress, TopLevelLinksAreHandedOverAndFramesAreNot)
{
    const std::string address = "http://127.0.0.1:" + std::to_string(peer.Port()) + "/fxcp.html";
    browser->Navigate(address);
    ASSERT_TRUE(PumpUntilOrCap([&] { return completed >= 1; }, 60'000));

    EXPECT_EQ(Call("ClickTop"), "");
    ASSERT_TRUE(PumpUntilOrCap([&] { return !heard.empty(); }, 60'000));
    // As the page wrote it, with the asking document; the link itself did not run.
    EXPECT_EQ(heard[0], std::make_pair(std::string("javascript:submit();Q1:A|Q2:<b>|"), address));
    EXPECT_EQ(Call("Marks"), "0");

    // The frame's link runs as a link and is not heard; a page imitating the watcher neither.
    EXPECT_EQ(Call("Forge"), "");
    EXPECT_EQ(Call("ClickFrame"), "");
    // The frame's link runs as a task of its own: ask until it has (each ask is a round trip).
    std::optional<std::string> marks;
    for (int ask = 0; ask < 1000 && marks != "1"; ++ask)
        marks = Call("Marks");
    ASSERT_EQ(marks, "1");
    EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
