/*
 * Tests how a newly started program hands over to one already running. The pieces are taken one by
 * one: cutting the window switch out of the command line, storing it in the registry, recognizing
 * windows by title and raising them, and passing exit messages from outside to the frame window.
 * For the last, the instance is acquired first and then listens on behalf of a window, and
 * messages sent to its name arrive while the event loop is pumped.
 */
#include "Host/CInstanceHandOff.h"

#include "Common/Messages/ExitUpdateMessages.h"
#include "HostTestFolder.h"
#include "Platform/CWnd.h"
#include "Platform/RegistryStore.h"
#include "Platform/Wait.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A safety net only: the message is in the kernel before the wait starts.
constexpr std::uint32_t kLocalMessageWaitMs = 5000;

struct TailCase {
    const char* name;
    const char* commandLine;
    const char* tail;  // null: none
};

class SelWndTail : public ::testing::TestWithParam<TailCase> {};

TEST_P(SelWndTail, StartsAtTheFirstSwitch)
{
    const auto tail = CInstanceHandOff::SelWndTail(GetParam().commandLine);
    // Presence is compared first, so a null expectation never reaches the string comparison below.
    ASSERT_EQ(tail.has_value(), GetParam().tail != nullptr);
    if (tail) {
        EXPECT_EQ(*tail, GetParam().tail);
    }
}

// The tail runs from the first switch to the end of the line, blanks and a second switch included.
// A switch with nothing after it still counts as a tail, and the search is case-sensitive.
const TailCase kTailCases[] = {
    {"none", "-a -b", nullptr},
    {"empty", "", nullptr},
    {"atEnd", "-a /selwnd=", "/selwnd="},
    {"menuPathWithBlanks", "-a /selwnd=股票\\买入 卖出", "/selwnd=股票\\买入 卖出"},
    {"firstOfTwo", "/selwnd=A /selwnd=B", "/selwnd=A /selwnd=B"},
    {"caseMatters", "/SELWND=A", nullptr},
};
INSTANTIATE_TEST_SUITE_P(Host, SelWndTail, ::testing::ValuesIn(kTailCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InstanceHandOff, StoresTheTailUnderTheCompanyKeyOnlyWhenThereIsOne)
{
    HostTestFolder folder;
    // Has to come before the successful call, since it also shows that a line without the switch
    // leaves no value behind.
    EXPECT_FALSE(CInstanceHandOff::StoreSelWnd("Velmora", "-x"));
    EXPECT_EQ(plat::RegGetString("SOFTWARE\\Velmora", "arg.selwnd"), std::nullopt);
    EXPECT_TRUE(CInstanceHandOff::StoreSelWnd("Velmora", "-x /selwnd=a\\b"));
    EXPECT_EQ(plat::RegGetString("SOFTWARE\\Velmora", "arg.selwnd"), std::optional<std::string>("/selwnd=a\\b"));
}

struct TitleCase {
    const char* name;
    const char* title;
    const char* appName;
    const char* loginName;
    bool matches;
};

class TitleMatches : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleMatches, FollowsTheNames)
{
    const TitleCase& c = GetParam();
    EXPECT_EQ(CInstanceHandOff::TitleMatches(c.title, c.appName, c.loginName), c.matches);
}

// The title only has to contain the application name. Every string contains the empty one, so an
// empty name must be left out of the comparison or it would match any window.
const TitleCase kTitleCases[] = {
    {"frameByAppName", "Velmora交易客户端 - 张三", "交易客户端", "用户登录", true},
    {"loginDialogByLoginName", "用户登录", "交易客户端", "用户登录", true},
    {"neither", "记事本", "交易客户端", "用户登录", false},
    {"bothEmptyMatchNothing", "交易客户端", "", "", false},
    {"emptyAppNameUsesLoginName", "用户登录", "", "用户登录", true},
};
INSTANTIATE_TEST_SUITE_P(Host, TitleMatches, ::testing::ValuesIn(kTitleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InstanceHandOff, RaisesEveryMatchingWindowAndNoOther)
{
    HostTestFolder folder;
    CWidgetWnd frame;
    CWidgetWnd login;
    CWidgetWnd other;
    ASSERT_TRUE(frame.CreateWidgetWindow(nullptr));
    ASSERT_TRUE(login.CreateWidgetWindow(nullptr));
    ASSERT_TRUE(other.CreateWidgetWindow(nullptr));
    frame.SetWindowText("Velmora交易客户端");
    login.SetWindowText("用户登录");
    other.SetWindowText("其他");
    // All three start minimized, so a window that was raised can be told from one left alone.
    for (CWidgetWnd* w : {&frame, &login, &other})
        w->GetWidget()->showMinimized();

    // Tried while nothing is raised yet: two empty names must select no window. The next call
    // returns the number of windows it raised.
    EXPECT_EQ(CInstanceHandOff::ActivateMatchingWindows("", ""), 0);
    EXPECT_EQ(CInstanceHandOff::ActivateMatchingWindows("交易客户端", "用户登录"), 2);
    EXPECT_FALSE(frame.GetWidget()->isMinimized());
    EXPECT_FALSE(login.GetWidget()->isMinimized());
    EXPECT_TRUE(other.GetWidget()->isMinimized());
}

TEST(InstanceHandOff, OutsideExitMessagesReachTheFrameAndOthersAreDropped)
{
    HostTestFolder folder;
    CWnd frame;
    ASSERT_TRUE(frame.CreateMessageWindow());
    int exits = 0;
    frame.OnMessage(WM_CALVOX_EXIT_SETUP, [&](WPARAM, LPARAM) {
        ++exits;
        return LRESULT{0};
    });
    CInstanceHandOff instance;
    // The instance must be the first under its name before it listens, and it must listen before
    // anything is sent to that name.
    ASSERT_EQ(instance.AcquireInstance(), CInstanceHandOff::Start::First);
    ASSERT_TRUE(instance.Listen(frame.GetSafeHwnd()));

    plat::LocalMessage unknown;
    unknown.name = "WM_SOMETHING_ELSE";
    // Sending succeeds even for a name the program does not know; it is the receiver that drops
    // it.
    ASSERT_TRUE(CLocalEndpoint::Send(CInstanceHandOff::kInstanceName, unknown));
    plat::LocalMessage exit;
    exit.name = "WM_CALVOX_EXIT_SETUP";
    ASSERT_TRUE(CLocalEndpoint::Send(CInstanceHandOff::kInstanceName, exit));
    EXPECT_EQ(plat::PumpUntil([&] { return exits == 1; }, kLocalMessageWaitMs), plat::WaitOutcome::Done);
    // Listening stops while the frame, whose handle the instance was given, still exists.
    instance.StopListening();
}

}  // namespace
