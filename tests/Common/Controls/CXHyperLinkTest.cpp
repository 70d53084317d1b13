/*
 * Checks what a click on a link does: open the address, mark the link visited and tell the parent
 * if asked to. A recording opener takes the place of the real one, so no browser starts and a test
 * can let the opening fail. A table of addresses then checks which ones may be opened at all.
 */
#include "Common/Controls/CXHyperLink.h"

#include "Common/Messages/ControlMessages.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class HyperLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.CreateWidgetWindow(nullptr));
        window.OnMessage(::WM_XHYPERLINK_CLICKED, [this](WPARAM id, LPARAM) {
            clicks.push_back(static_cast<int>(id));
            return 0;
        });
        link = new CXHyperLink;
        link->SubclassDlgItem(1300, &window);
        link->SetURL("https://example.com/fund");
        // The opener is static and so shared by all links. It captures this fixture, which is why
        // TearDown has to replace it before the fixture is gone.
        CXHyperLink::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            // Read at the time of the call, so a test can still change it after SetUp.
            return opens;
        });
    }
    void TearDown() override { CXHyperLink::SetOpener({}); }

    CWidgetWnd window;
    CXHyperLink* link = nullptr;
    std::vector<int> clicks;
    std::vector<std::string> opened;
    bool opens = true;
};

TEST_F(HyperLink, AnOpenedLinkIsVisited)
{
    link->Click();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/fund"});
    EXPECT_TRUE(link->IsVisited());
    EXPECT_TRUE(clicks.empty());  // the parent is told only when asked for
}

TEST_F(HyperLink, ALinkThatCannotBeOpenedStaysUnvisitedAndStillTellsTheParent)
{
    opens = false;
    link->SetNotifyParent(true);
    link->Click();
    EXPECT_FALSE(link->IsVisited());
    // No messages are processed in between, so the notice has to arrive before Click returns.
    EXPECT_EQ(clicks, std::vector<int>{1300});
}

TEST_F(HyperLink, WithoutOpeningAClickIsAVisit)
{
    link->SetOpenOnClick(false);
    link->Click();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(link->IsVisited());
}

TEST_F(HyperLink, TakesTheSizeOfItsText)
{
    EXPECT_EQ(link->text(), "https://example.com/fund");
    EXPECT_GE(link->width(), QFontMetrics(link->font()).horizontalAdvance(link->text()));
    EXPECT_EQ(link->toolTip(), "https://example.com/fund");
}

struct AddressCase {
    const char* name;
    const char* url;
    bool openable;
};

// The scheme decides, and capitals make no difference to it. A text without a scheme, such as
// "calc.exe", is refused.
const AddressCase kAddresses[] = {
    {"https", "https://example.com", true},
    {"http", "http://example.com/a?b=1", true},
    {"upperCaseScheme", "HTTPS://EXAMPLE.COM", true},
    {"mail", "mailto:service@example.com", true},
    {"file", "file:///etc/passwd", false},
    {"command", "calc.exe", false},
    {"empty", "", false},
    {"optionLike", "--help", false},
};

class LinkAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(LinkAddress, OnlyWebAndMailAddressesOpen)
{
    EXPECT_EQ(CXHyperLink::IsOpenableAddress(GetParam().url), GetParam().openable);
    // An openable address is not passed on here, as that would really start the desktop's program
    // for it.
    if (!GetParam().openable) {
        EXPECT_FALSE(CXHyperLink::OpenWithDesktop(GetParam().url));
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, LinkAddress, ::testing::ValuesIn(kAddresses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
