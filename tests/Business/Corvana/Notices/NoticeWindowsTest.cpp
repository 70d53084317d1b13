// The two pop-up notices of the trading screen as the session shows them: their lines, their
// geometry at the host's dpi, a pop-up of its own for each report while others show, the minute
// after which each hides (on the fake clock), a repaint for new text, closing and dragging, and
// the update notice's link.
#include "Business/Corvana/Notices/CMessageWnd.h"
#include "Business/Corvana/Notices/CNoticePopups.h"
#include "Business/Corvana/Notices/CUpdateMessageWnd.h"
#include "Business/Corvana/Notices/NoticeText.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"
#include "Common/Messages/ExitUpdateMessages.h"
#include "Platform/WindowMessages.h"
#include "support/FakeClockScope.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tradeview_test {
namespace {

// One text and the lines expected from it; name becomes the suffix of the test's name, so it must
// be unique and hold letters, digits or underscores.
struct SLinesCase {
    const char* name;
    const char* text;
    std::vector<std::string> lines;
};

class NoticeLines : public ::testing::TestWithParam<SLinesCase> {};

// The cases also fix that carriage returns and surrounding blanks are stripped and that lines left
// empty are dropped, as in "    更新的软件版本\r\n", which gives the bare words.
TEST_P(NoticeLines, AreCutAtLineFeedsBeforeTheFirstEqualsSign)
{
    EXPECT_EQ(SplitNoticeLines(GetParam().text), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NoticeLines,
    ::testing::Values(SLinesCase{"twoLinesAndAnEmptyOne", "first\r\nsecond\r\n\r\n", {"first", "second"}},
                      SLinesCase{"equalsKeepsTheRestWhole", "a\nb=c\nd", {"a", "b=c\nd"}},
                      SLinesCase{"onlyBlanks", " \r\n\t\n  \n", {}},
                      SLinesCase{"update", "\r\n\r\n\r\n    更新的软件版本\r\n\r\n\r\n", {"更新的软件版本"}}),
    [](const auto& info) { return std::string(info.param.name); });

class NoticeWindows : public TradeViewFixture {
protected:
    // Gives the pop-up shown last, so the answer changes with the next report; a test that follows
    // one pop-up must keep its pointer. Null when there is none or it is of another type.
    CMessageWnd* Deal() { return dynamic_cast<CMessageWnd*>(object->Notices().Window(CNoticePopups::Kind::Notice)); }
    CUpdateMessageWnd* Update()
    {
        return dynamic_cast<CUpdateMessageWnd*>(object->Notices().Window(CNoticePopups::Kind::Update));
    }
};

TEST_F(NoticeWindows, TheDealNoticeSitsAtTheViewsCornerWithItsCaptionCloseButtonAndLines)
{
    object->ShowMessageWnd("成交回报", "证券名称：600000 浦发银行\r\n买卖标识：买入\r\n");
    CMessageWnd* deal = Deal();
    ASSERT_NE(deal, nullptr);
    QWidget* widget = deal->GetWidget();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(deal->GetWindowText(), "成交回报");
    EXPECT_EQ(widget->size(), QSize(260, 210));
    const QWidget* view = tradeView->GetWidget();
    // The pop-up's geometry is in screen coordinates and the view's rect in its own, so the corner
    // has to be mapped before they can be compared.
    EXPECT_EQ(widget->geometry().bottomRight(), view->mapToGlobal(view->rect().bottomRight()));
    EXPECT_EQ(deal->CaptionRect(), QRect(0, 0, 260, 30));
    // 235 + 20 leaves 5 to the right edge at 260, the same margin as above and below the button in
    // the 30-high caption.
    EXPECT_EQ(deal->CloseRect(), QRect(235, 5, 20, 20));
    // Lines begin 4 below the caption (30 + 4) and end 4 before the right edge: 260 - 9 - 4 = 247.
    EXPECT_EQ(deal->LineRect(0), QRect(9, 34, 247, 20));
    EXPECT_EQ(deal->LineRect(1).top(), 54);
    EXPECT_EQ(deal->Lines(), (std::vector<std::string>{"证券名称：600000 浦发银行", "买卖标识：买入"}));
}

// The first pop-up shows at 0 s and the second at 30 s, so they hide at 60 s and 90 s. The new
// text at 30 s does not give the first another minute.
TEST_F(NoticeWindows, EachReportHasAPopUpOfItsOwnThatHidesAMinuteAfterItShowedAndRepaintsForNewText)
{
    // The fake clock must stand before the first pop-up is shown, as that is when its minute
    // begins.
    FakeClockScope clock;
    object->ShowMessageWnd("成交回报", "第一笔");
    CMessageWnd* first = Deal();
    ASSERT_NE(first, nullptr);
    QWidget* widget = first->GetWidget();
    int paints = 0;
    // Counts paints from outside the widget; returning false lets the event go on, so the pop-up
    // still draws itself.
    struct SCounter final : QObject {
        int& count;
        explicit SCounter(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter(paints);
    widget->installEventFilter(&counter);
    plat::ProcessPendingMessages();
    clock.Advance(30'000);
    plat::ProcessPendingMessages();
    // Paints from showing the window have been handled by now; counting from zero leaves the
    // repaint caused by SetContent.
    paints = 0;
    // New text for a pop-up on screen shows at once.
    first->SetContent("第一笔续", kNullHwnd);
    plat::ProcessPendingMessages();
    EXPECT_GT(paints, 0);
    widget->removeEventFilter(&counter);

    // A second report while the first is shown: a pop-up of its own just above the first, each
    // with its own minute.
    object->ShowMessageWnd("成交回报", "第二笔");
    CMessageWnd* second = Deal();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->Lines(), std::vector<std::string>{"第二笔"});
    EXPECT_EQ(first->Lines(), std::vector<std::string>{"第一笔续"});
    // QRect::bottom() is the last row inside the rectangle, so one more is the row where the first
    // pop-up starts: they touch without overlapping.
    EXPECT_EQ(second->GetWidget()->geometry().bottom() + 1, widget->geometry().top());
    EXPECT_EQ(second->GetWidget()->geometry().right(), widget->geometry().right());
    // Now 60 s for the first pop-up but 30 s for the second.
    clock.Advance(30'000);
    plat::ProcessPendingMessages();
    EXPECT_FALSE(widget->isVisible());
    EXPECT_TRUE(second->GetWidget()->isVisible());
    clock.Advance(30'000);
    plat::ProcessPendingMessages();
    EXPECT_FALSE(second->GetWidget()->isVisible());

    // Hidden, a window stays and the next report shows it again in its place.
    object->ShowMessageWnd("成交回报", "第三笔");
    // Both are hidden here, and the first is the one reused; the second must not come back with
    // it.
    EXPECT_EQ(Deal(), first);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_FALSE(second->GetWidget()->isVisible());
    clock.Advance(60'000);
    plat::ProcessPendingMessages();
    EXPECT_FALSE(widget->isVisible());
}

TEST_F(NoticeWindows, TheCloseButtonClosesOnlyWhenReleasedOnItAndTheCaptionDrags)
{
    object->ShowMessageWnd("成交回报", "一笔");
    CMessageWnd* deal = Deal();
    QWidget* widget = deal->GetWidget();
    const QPoint start = widget->pos();
    // The press lies in the caption, clear of the close button that starts at x 235. Moving from
    // (50, 10) to (40, 5) shifts the window by (-10, -5), and the release adds no further shift.
    Mouse(widget, MouseStep::Press, QPoint(50, 10));
    Mouse(widget, MouseStep::Move, QPoint(40, 5));
    Mouse(widget, MouseStep::Release, QPoint(40, 5));
    EXPECT_EQ(widget->pos(), start - QPoint(10, 5));

    // Pressing arms the button; the release at (100, 100) lies outside it, so it disarms and the
    // window stays.
    Mouse(widget, MouseStep::Press, deal->CloseRect().center());
    EXPECT_TRUE(deal->ClosePressed());
    Mouse(widget, MouseStep::Release, QPoint(100, 100));
    // Handles what the release may have posted, so a late close would be seen by the check below.
    plat::ProcessPendingMessages();
    EXPECT_FALSE(deal->ClosePressed());
    EXPECT_TRUE(deal->HasWindow());

    Mouse(widget, MouseStep::Press, deal->CloseRect().center());
    Mouse(widget, MouseStep::Release, deal->CloseRect().center());
    plat::ProcessPendingMessages();
    // The window is gone but its C++ object remains, which is why deal can still be asked.
    EXPECT_FALSE(deal->HasWindow());
    // The next report makes a new window.
    object->ShowMessageWnd("成交回报", "又一笔");
    EXPECT_TRUE(Deal()->HasWindow());
}

TEST_F(NoticeWindows, ScaleWithTheHostsDpi)
{
    // Set before the notice is shown, as the size is worked out when the pop-up is made.
    host.dpi = 120;
    object->ShowMessageWnd("成交回报", "一笔");
    CMessageWnd* deal = Deal();
    // 260 * 120 / 96 = 325 and 210 * 120 / 96 = 262.5, cut to 262; the caption's 37.5 becomes 37
    // likewise. The gap of 4 between caption and first line stays unscaled: 37 + 4 = 41.
    EXPECT_EQ(deal->GetWidget()->size(), QSize(325, 262));
    EXPECT_EQ(deal->CaptionRect().height(), 37);
    EXPECT_EQ(deal->LineRect(0), QRect(10, 41, deal->GetWidget()->width() - 4 - 10, 25));
}

// Follows an update from the download message sent to the trade view, through the notice it
// raises, to the install message that a click on the link brings to the host's main window.
TEST_F(NoticeWindows, TheDownloadedUpdateIsALinkThatAsksTheHostToInstall)
{
    int installs = 0;
    CWnd main;
    ASSERT_TRUE(main.CreateMessageWindow());
    main.OnMessage(WM_CALVOX_EXIT_SETUP, [&](WPARAM, LPARAM) {
        ++installs;
        return LRESULT{0};
    });
    // The click below ends in a message to this handle, so it must name the window with the
    // counting handler.
    host.mainWindow = main.GetSafeHwnd();
    (void)plat::SendMessage(tradeView->GetHwnd(), WM_NARL_NOTIFY_DOWNLOAD_COMPLETE, 0, 0);
    EXPECT_TRUE(object->IsUpdateReady());
    CUpdateMessageWnd* update = Update();
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->GetWindowText(), "升级提示");
    ASSERT_EQ(update->Tips().size(), 1u);
    EXPECT_EQ(update->Tips()[0].text, "更新的软件版本");
    EXPECT_EQ(update->NotifyWindow(), tradeView->GetHwnd());
    // Until painted a link has no place; then it starts at (9, 34), 20 high, 10 wider than its text.
    EXPECT_TRUE(update->Tips()[0].click.isEmpty());
    QWidget* widget = update->GetWidget();
    (void)widget->grab();
    const QRect link = update->Tips()[0].click;
    EXPECT_EQ(link.topLeft(), QPoint(9, 34));
    EXPECT_EQ(link.height(), 20);
    EXPECT_EQ(link.width(),
              QFontMetrics(update->LinkFont()).horizontalAdvance(QString::fromUtf8("更新的软件版本")) + 10);

    Mouse(widget, MouseStep::Move, link.center());
    EXPECT_EQ(widget->cursor().shape(), Qt::PointingHandCursor);
    // Five past the link's last column is outside it though on the same row, so the hand must turn
    // back into an arrow.
    Mouse(widget, MouseStep::Move, QPoint(link.right() + 5, link.center().y()));
    EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
    // A release over the link counts, wherever the press was.
    Mouse(widget, MouseStep::Press, QPoint(100, 150));
    Mouse(widget, MouseStep::Release, link.center());
    // The count is read after pending messages have run, so the check holds whether the request is
    // sent or posted.
    plat::ProcessPendingMessages();
    EXPECT_EQ(installs, 1);
    EXPECT_TRUE(update->HasWindow());
    // The handler refers to the local installs, so the window is destroyed before the test's
    // locals go.
    main.DestroyWindow();
}

}  // namespace
}  // namespace tradeview_test
