// The two pop-up notices: made on first use at the size the screen's dpi gives, kept, handed
// their content in the order each window takes it, and destroyed at the end.
#include "Business/Corvana/Notices/CNoticePopups.h"

#include "Business/Corvana/Notices/INoticeWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr HWND kOwner = HwndFromValue(77);

// What a pop-up was asked to do, in order.
class CRecordedWindow final : public INoticeWindow {
public:
    explicit CRecordedWindow(std::vector<std::string>& log, bool canCreate) : m_log(log), m_canCreate(canCreate) {}
    bool HasWindow() const override { return m_made; }
    bool Create(const std::string& title, int width, int height, HWND owner) override
    {
        m_log.push_back("create " + title + " " + std::to_string(width) + "x" + std::to_string(height) +
                        (owner == kOwner ? " owned" : ""));
        m_made = m_canCreate;
        return m_made;
    }
    void SetContent(const std::string& text, HWND notify) override
    {
        m_log.push_back("content " + text + " " + (notify == kOwner ? "view" : "-"));
    }
    void ShowOnTop() override
    {
        m_log.push_back("show");
        m_shown = true;
    }
    bool IsShown() const override { return m_made && m_shown; }
    void MoveToCornerOf(HWND owner, int lift) override
    {
        m_log.push_back((owner == kOwner ? "corner" : "corner?") + (lift != 0 ? "+" + std::to_string(lift) : ""));
    }
    void DestroyWindow() override
    {
        m_log.push_back("destroy");
        m_made = false;
        m_shown = false;
    }
    // Its time ran out.
    void Hide() { m_shown = false; }

private:
    std::vector<std::string>& m_log;
    bool m_canCreate;
    bool m_made = false;
    bool m_shown = false;
};

TEST(NoticePopups, AreMadeAtTheScaledSizeAndANoticeWhileOneIsShownStacksAboveIt)
{
    std::vector<std::string> log;
    std::vector<CRecordedWindow*> made;
    CNoticePopups popups([] { return 144; }, [] { return kOwner; });
    popups.ShowMessageWnd("成交", "deal");  // no factory yet: nothing
    popups.SetWindowFactory([&](CNoticePopups::Kind) {
        auto window = std::make_unique<CRecordedWindow>(log, true);
        made.push_back(window.get());
        return window;
    });
    popups.ShowMessageWnd("成交", "deal");
    popups.ShowMessageWnd("成交", "order");
    popups.ShowUpdateMessageWnd(kOwner, "升级", "notice");
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(log, (std::vector<std::string>{"create 成交 390x315 owned", "content deal -", "show", "corner",
                                             "create 成交 390x315 owned", "content order -", "show", "corner+315",
                                             "create 升级 390x315 owned", "content notice view", "show", "corner"}));
    EXPECT_EQ(popups.Window(CNoticePopups::Kind::Notice), made[1]);

    // A pop-up whose time ran out takes the next notice in its own place; the other stays.
    log.clear();
    made[0]->Hide();
    popups.ShowMessageWnd("成交", "third");
    EXPECT_EQ(log, (std::vector<std::string>{"content third -", "show", "corner"}));
    EXPECT_EQ(popups.Window(CNoticePopups::Kind::Notice), made[0]);

    // Past the most pop-ups the one shown longest ago takes the notice.
    for (std::size_t i = 2; i < CNoticePopups::kMostNotices; ++i)
        popups.ShowMessageWnd("成交", "more");
    EXPECT_EQ(popups.NoticeWindows().size(), CNoticePopups::kMostNotices);
    log.clear();
    popups.ShowMessageWnd("成交", "last");
    EXPECT_EQ(log, (std::vector<std::string>{"content last -", "show", "corner+315"}));

    log.clear();
    popups.DestroyAll();
    EXPECT_EQ(log.size(), CNoticePopups::kMostNotices + 1);
    EXPECT_EQ(popups.Window(CNoticePopups::Kind::Notice), nullptr);
}

TEST(NoticePopups, AWindowThatCannotBeMadeShowsNothing)
{
    std::vector<std::string> log;
    CNoticePopups popups([] { return 0; }, [] { return kNullHwnd; });
    popups.SetWindowFactory([&](CNoticePopups::Kind) { return std::make_unique<CRecordedWindow>(log, false); });
    popups.ShowMessageWnd(nullptr, "deal");
    EXPECT_EQ(log, std::vector<std::string>{"create  260x210"});
}

TEST(NoticePopups, ScaleByTheDpiTruncating)
{
    EXPECT_EQ(CNoticePopups::Scaled(260, 96), 260);
    EXPECT_EQ(CNoticePopups::Scaled(210, 120), 262);  // 262.5
    EXPECT_EQ(CNoticePopups::Scaled(260, 110), 297);  // 297.9
}

}  // namespace
