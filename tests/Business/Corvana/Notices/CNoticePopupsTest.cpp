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
    void ShowOnTop() override { m_log.push_back("show"); }
    void MoveToCornerOf(HWND owner) override { m_log.push_back(owner == kOwner ? "corner" : "corner?"); }
    void DestroyWindow() override
    {
        m_log.push_back("destroy");
        m_made = false;
    }

private:
    std::vector<std::string>& m_log;
    bool m_canCreate;
    bool m_made = false;
};

TEST(NoticePopups, AreMadeOnceAtTheScaledSizeAndTakeTheirContentInOrder)
{
    std::vector<std::string> log;
    int made = 0;
    CNoticePopups popups([] { return 144; }, [] { return kOwner; });
    popups.ShowMessageWnd("成交", "deal");  // no factory yet: nothing
    popups.SetWindowFactory([&](CNoticePopups::Kind) {
        ++made;
        return std::make_unique<CRecordedWindow>(log, true);
    });
    popups.ShowMessageWnd("成交", "deal");
    popups.ShowMessageWnd("成交", "order");
    popups.ShowUpdateMessageWnd(kOwner, "升级", "notice");
    EXPECT_EQ(made, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"create 成交 390x315 owned", "content deal -", "show", "corner",
                                             "content order -", "show", "corner", "create 升级 390x315 owned",
                                             "content notice view", "show", "corner"}));
    log.clear();
    popups.DestroyAll();
    EXPECT_EQ(log, (std::vector<std::string>{"destroy", "destroy"}));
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
