/*
 * Checks the order manager dialog on two levels: plain functions that clamp the pane height, lay
 * out the window and word the notice, and a real dialog driven through a fixture. Open gives the
 * dialog fake panes and hooks before its window exists; the tests then work the controls, send
 * messages or advance the fake timer. What the dialog did is read back from the shared pane log,
 * the hook records and the message boxes the presenter kept. Tests that depend on the state at
 * opening set the server time and refresh the trade date before they call Open.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/COrderManagerDlg.h"

#include "Business/Pentrix/ConditionalOrder/Engine/DataManagerTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Lists/BuyGroupSelection.h"
#include "Business/Pentrix/ConditionalOrder/TradingWeekDates.h"
#include "Business/Pentrix/ConditionalOrder/Windows/OrderManagerMessages.h"
#include "Business/Pentrix/ConditionalOrder/Windows/OrderManagerTestKit.h"
#include "Business/Pentrix/PentrixTestHost.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/ProfileFile.h"
#include "support/TempFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>

namespace {

using namespace data_manager_test;
using namespace order_manager_test;

// Splits a yyyymmdd number by its decimal places: 20261215 gives 2026, then 202612 % 100 = 12,
// then 15.
QDate DateOf(DWORD value)
{
    return QDate(static_cast<int>(value / 10000), static_cast<int>(value / 100 % 100), static_cast<int>(value % 100));
}

// Heights are in pixels. The expected one is either the stored number unchanged or the default for
// that dpi.
struct SLayoutCase {
    const char* name;
    int stored;
    int dpi;
    int expected;
};

class TopPaneHeight : public ::testing::TestWithParam<SLayoutCase> {};

TEST_P(TopPaneHeight, StoredValueOutsideItsRangeStartsAtTheDefault)
{
    EXPECT_EQ(ClampTopPaneHeight(GetParam().stored, GetParam().dpi), GetParam().expected);
}

// The cases sit on both sides of each bound. At 96 dpi 30 is refused and 31 kept, 10000 is kept
// and 10001 refused. At 120 dpi everything below scales by 1.25: the bound 30 becomes 37.5, so 37
// is refused and 38 kept, and the default 300 becomes 375. An accepted value comes back as stored,
// without scaling.
INSTANTIATE_TEST_SUITE_P(OrderManager, TopPaneHeight,
                         ::testing::Values(SLayoutCase{"thirty", 30, 96, 300}, SLayoutCase{"thirtyOne", 31, 96, 31},
                                           SLayoutCase{"tenThousand", 10000, 96, 10000},
                                           SLayoutCase{"tenThousandOne", 10001, 96, 300},
                                           SLayoutCase{"scaledLowerBound", 37, 120, 375},
                                           SLayoutCase{"scaledInside", 38, 120, 38}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OrderManagerLayout, TooSmallClientGivesTheUpperPaneAThirdAndKeepsTheSplitterBetween)
{
    // The upper pane wants 300 pixels here, as much as the whole client has, so it is cut to a
    // third of the client height: 300 / 3 = 100.
    SOrderManagerInput in{QRect(0, 0, 800, 300), 96, 20, 120, 300, QSize(560, 20)};
    const SOrderManagerLayout small = LayOutOrderManager(in);
    EXPECT_EQ(small.tabs, QRect(0, 30, 125, 30));
    // The splitter takes two pixels on each side of the boundary at 53 + 100. The upper pane
    // covers rows 53 to 150 and the lower one starts at 155, which leaves 151 to 154 between them.
    EXPECT_EQ(small.upper.top(), 53);
    EXPECT_EQ(small.upper.height(), 100 - 2);
    EXPECT_EQ(small.lower.top(), 53 + 100 + 2);
    // QRect counts its right and bottom edges as inside, so a client 300 high ends at 299, and a
    // 10 pixel margin in a width of 800 ends at 789.
    EXPECT_EQ(small.lower.bottom(), 299);
    EXPECT_EQ(small.notice.right(), 800 - 10 - 1);

    // With 700 pixels of height the wanted 300 fits and is used as it is, less the splitter's two.
    in.client = QRect(0, 0, 800, 700);
    const SOrderManagerLayout roomy = LayOutOrderManager(in);
    EXPECT_EQ(roomy.upper.height(), 300 - 2);
    EXPECT_EQ(roomy.splitterBand.top(), roomy.upper.bottom() + 1);
    // A drop is refused up to 100 pixels below the top of the upper pane at 53, so 154 is the
    // first row allowed. At the other end the row 100 pixels above the client's bottom, 600, is
    // already refused.
    EXPECT_TRUE(SplitterDropAllowed(roomy, 53 + 101, 96));
    EXPECT_FALSE(SplitterDropAllowed(roomy, 53 + 100, 96));
    EXPECT_FALSE(SplitterDropAllowed(roomy, 700 - 100, 96));
}

TEST(OrderManagerLayout, SubmitDateNoticeTexts)
{
    // The trailing space belongs to each text. A date of 0 means there is no date to submit for
    // and gives its own wording.
    EXPECT_EQ(SubmitDateNotice(0, true), "可提交的条件单日期：无 ");
    EXPECT_EQ(SubmitDateNotice(20261215, true), "可提交的条件单日期：2026/12/15 ");
    EXPECT_EQ(SubmitDateNotice(20261215, false), "系统正在为下一交易日（2026/12/15）做准备，暂不支持条件提交 ");
    // The argument is a position in the filter box, not a period: position 3 stands for period 2.
    // A position outside the box, such as 7, gives 4, the same as the first position.
    EXPECT_EQ(PeriodOfFilterIndex(0), 4);
    EXPECT_EQ(PeriodOfFilterIndex(3), 2);
    EXPECT_EQ(PeriodOfFilterIndex(7), 4);
}

// Owns a dialog, its parent window and the records that the fake panes and hooks write into. The
// hooks capture the fixture itself, so the dialog must be gone before the fixture's members are.
class ManagerDialog : public DataManagerFixture {
protected:
    void SetUp() override
    {
        // The base comes first because the scope is built from the data object it prepares.
        DataManagerFixture::SetUp();
        scope = std::make_unique<DataManagerScope>(data.get());
        log = std::make_shared<PaneLog>();
    }
    void TearDown() override
    {
        // Undone in the reverse order of building: the dialog goes before its parent window, and
        // the scope before the base takes down the data it refers to.
        dialog.reset();
        parent.DestroyWindow();
        scope.reset();
        DataManagerFixture::TearDown();
    }
    void Open(bool withPanes = true)
    {
        dialog = std::make_unique<COrderManagerDlg>(profile);
        const char* names[] = {"submittedBuy", "submittedSell", "preparedBuy", "preparedSell"};
        // The lambda copies name and i because it outlives the loop pass that made it. The dialog
        // owns the pane it is given; the fixture keeps only a raw pointer, which is valid no
        // longer than the dialog's pane.
        for (int i = 0; withPanes && i < kOrderManagerPaneCount; ++i)
            dialog->SetPaneMaker(static_cast<EOrderManagerPane>(i), [this, name = names[i], i](CWnd* p) {
                auto pane = std::make_unique<FakePane>(name, log, p);
                panes[i] = pane.get();
                return pane;
            });
        SOrderManagerHooks hooks;
        hooks.tradeDateChanged = [this] { ++dateChanges; };
        hooks.refreshGroupData = [this](int statusOnly) { refreshes.push_back(statusOnly); };
        // Records the mode and answers as if the user had confirmed, so no real window opens and a
        // caller can be checked for passing the result on.
        hooks.runOneKey = [this](int mode, CWnd*) {
            oneKeyModes.push_back(mode);
            return IDOK;
        };
        // Panes and hooks are in place before Create, so whatever the dialog asks of them while
        // opening already reaches the fakes.
        dialog->SetHooks(hooks);
        ASSERT_TRUE(parent.CreateWidgetWindow(nullptr));
        ASSERT_TRUE(dialog->Create(&parent));
        CWidgetWnd::WidgetOf(&parent)->resize(900, 600);
        CWidgetWnd::WidgetOf(&parent)->show();
        CWidgetWnd::WidgetOf(dialog.get())->resize(900, 600);
        // Opening makes calls to the panes too. They are dropped here so that a test sees only
        // what its own steps cause.
        log->calls.clear();
    }
    // Gives null when the control exists but is of another Qt class than T.
    template <class T> T* Control(int id) { return qobject_cast<T*>(dialog->GetDlgItem(id)); }
    // Setting the date alone is not a user's choice. The dialog takes the date when the calendar
    // drops shut, so that handler is called directly.
    void PickHistoryDate(DWORD date)
    {
        Control<QDateEdit>(COrderManagerDlg::kHistoryDate)->setDate(DateOf(date));
        dialog->OnHistoryDateCloseUp();
    }
    // GetListFilter accepts null for the values a caller does not want.
    DWORD FilterDate()
    {
        DWORD date = 0;
        dialog->GetListFilter(nullptr, &date, nullptr);
        return date;
    }

    // Declared before profile because members are initialised in this order and the path is built
    // from the folder.
    TempFolder folder;
    std::string profile = folder.Path() + "win.ini";
    std::unique_ptr<DataManagerScope> scope;
    std::shared_ptr<PaneLog> log;
    // Indexed like EOrderManagerPane: submitted buy, submitted sell, prepared buy, prepared sell.
    FakePane* panes[kOrderManagerPaneCount] = {};
    CWidgetWnd parent;
    std::unique_ptr<COrderManagerDlg> dialog;
    int dateChanges = 0;
    std::vector<int> refreshes;
    std::vector<int> oneKeyModes;
};

TEST_F(ManagerDialog, FiltersReadAsTheControlsShowThemAndReloadTheListsInOrder)
{
    Open();
    // The starting values differ from the expected ones, so the checks fail if GetListFilter
    // leaves an output untouched.
    int today = -1;
    DWORD date = 1;
    BYTE period = 0;
    dialog->GetListFilter(&today, &date, &period);
    EXPECT_EQ(today, 1);
    EXPECT_EQ(date, 0u);
    EXPECT_EQ(period, 4);

    QComboBox* combo = Control<QComboBox>(COrderManagerDlg::kPeriod);
    // Qt does not emit activated when the index is changed by code, only when a user picks an
    // entry, so the test emits it by hand.
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    dialog->GetListFilter(nullptr, nullptr, &period);
    EXPECT_EQ(period, 1);
    // All four lists are emptied before the first one is filled again, and the sell lists are
    // filled before the buy lists.
    const std::vector<std::string> reload = {"submittedBuy:clear",  "submittedSell:clear",  "preparedBuy:clear",
                                             "preparedSell:clear",  "submittedSell:reload", "preparedSell:reload",
                                             "submittedBuy:reload", "preparedBuy:reload"};
    EXPECT_EQ(log->calls, reload);

    log->calls.clear();
    dialog->SelectPeriodFilter(1);  // already shown: nothing
    EXPECT_TRUE(log->calls.empty());
    dialog->SelectPeriodFilter(9);  // any other period: all
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(log->calls.size(), 8u);
    log->calls.clear();
    dialog->SelectPeriodFilter(2);  // while all is shown only reloads
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(log->calls.size(), 8u);

    Control<QCheckBox>(COrderManagerDlg::kAbnormalOnly)->click();
    EXPECT_TRUE(dialog->IsAbnormalOnly());
}

// Today's lists are those of the submit date, and the date box says so; the history starts at
// the trading day before the server's.
TEST_F(ManagerDialog, HistoryDateRefusalsRestoreTheLastAcceptedDate)
{
    Open();
    auto* box = Control<QDateEdit>(COrderManagerDlg::kHistoryDate);
    EXPECT_EQ(box->date(), DateOf(kTue));
    EXPECT_FALSE(box->isEnabled());
    Control<QRadioButton>(COrderManagerDlg::kHistory)->click();
    EXPECT_EQ(box->date(), DateOf(kMon));
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(FilterDate(), kMon);
    EXPECT_EQ(dateChanges, 1);
    EXPECT_TRUE(presenter.Boxes().empty());

    // Tuesday is the server's own day and so not yet history. The refusal shows one box and the
    // filter stays at Monday.
    presenter.AnswerNextBox(IDOK);
    PickHistoryDate(kTue);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes().back().text, "选择的日期（20261215）需是历史日期！");
    EXPECT_EQ(presenter.Boxes().back().caption, "提示");
    EXPECT_EQ(FilterDate(), kMon);

    PickHistoryDate(20261210);
    EXPECT_EQ(FilterDate(), 20261210u);
    presenter.AnswerNextBox(IDOK);
    PickHistoryDate(kSat);
    EXPECT_EQ(presenter.Boxes().back().text, "选择的日期（20261212）是非交易日！");
    EXPECT_EQ(FilterDate(), 20261210u);
    // The switch to history made the first change; the three picks since, two of them refused,
    // bring the total to 4.
    EXPECT_EQ(dateChanges, 4);

    // Back to today the box shows the submit date again; the history keeps its date.
    Control<QRadioButton>(COrderManagerDlg::kToday)->click();
    EXPECT_EQ(box->date(), DateOf(kTue));
    dialog->SetTodayMode(0);
    EXPECT_EQ(FilterDate(), 20261210u);
}

// After 15:30 the lists are those of the next trading day: the date box follows the submit date
// while the view stays open.
TEST_F(ManagerDialog, TheDateBoxFollowsTheSubmitDate)
{
    Open();
    auto* box = Control<QDateEdit>(COrderManagerDlg::kHistoryDate);
    ASSERT_EQ(box->date(), DateOf(kTue));
    // At 15:30 the submit date moves from the 15th to the 16th. The dialog notices it on its next
    // timer tick, hence the 500 ms step.
    ASSERT_TRUE(clock.SetServerTime(kTue, 153000));
    fake.Advance(500);
    EXPECT_EQ(box->date(), DateOf(20261216));

    presenter.AnswerNextBox(IDOK);
    dialog->SetTodayMode(0);
    EXPECT_TRUE(presenter.Boxes().empty()) << "the history starts at a past trading day";
    // The history date is reckoned from the server's day, Tuesday, and not from the submit date,
    // which is now Wednesday; that would have given Tuesday.
    EXPECT_EQ(FilterDate(), kMon);
    EXPECT_TRUE(Control<QRadioButton>(COrderManagerDlg::kHistory)->isChecked());
}

TEST_F(ManagerDialog, NoticeSwitchesWithinOneTickWhenSubmittingOpensAtEightOnTheEve)
{
    // One second before eight. The first 500 ms step still lies before the hour and keeps the old
    // text; the second reaches 20:00:00 and switches it.
    ASSERT_TRUE(clock.SetServerTime(kMon, 195959));
    calendar.UpdateTradeDate();
    Open();
    EXPECT_EQ(dialog->NoticeText(), "系统正在为下一交易日（2026/12/15）做准备，暂不支持条件提交 ");
    fake.Advance(500);
    EXPECT_EQ(dialog->NoticeText(), "系统正在为下一交易日（2026/12/15）做准备，暂不支持条件提交 ");
    fake.Advance(500);
    EXPECT_EQ(dialog->NoticeText(), "可提交的条件单日期：2026/12/15 ");
}

TEST_F(ManagerDialog, LocateMessagesActOnlyOnTheCurrentTab)
{
    Open();
    // The message is posted, so nothing happens until processEvents delivers it. The log is
    // emptied first, and the copy returned holds just the calls of this one message.
    const auto locate = [&](UINT message, WPARAM which) {
        log->calls.clear();
        (void)dialog->PostMessage(message, which, PackGroupKey({kTue, 77}));
        QCoreApplication::processEvents();
        return log->calls;
    };
    using Calls = std::vector<std::string>;
    // The first parameter chooses the list, 1 for submitted and 0 for prepared. The buy tab is
    // shown at opening, so the sell message does nothing.
    EXPECT_EQ(locate(WM_ORDERMGR_LOCATE_BUYGROUP, 1), Calls{"submittedBuy:locate:20261215:77"});
    EXPECT_EQ(locate(WM_ORDERMGR_LOCATE_BUYGROUP, 0), Calls{"preparedBuy:locate:20261215:77"});
    EXPECT_EQ(locate(WM_ORDERMGR_LOCATE_SELLGROUP, 1), Calls{});

    dialog->SelectSideTab(false);
    // Changing the tab asks for one refresh, with the status-only flag set.
    EXPECT_EQ(refreshes, std::vector<int>{1});
    EXPECT_TRUE(CWidgetWnd::WidgetOf(panes[1]->Window())->isVisibleTo(CWidgetWnd::WidgetOf(dialog.get())));
    EXPECT_FALSE(CWidgetWnd::WidgetOf(panes[0]->Window())->isVisibleTo(CWidgetWnd::WidgetOf(dialog.get())));
    EXPECT_EQ(locate(WM_ORDERMGR_LOCATE_BUYGROUP, 1), Calls{});
    EXPECT_EQ(locate(WM_ORDERMGR_LOCATE_SELLGROUP, 0), Calls{"preparedSell:locate:20261215:77"});
    EXPECT_EQ(locate(WM_ORDERMGR_LOCATE_SELLGROUP, 1), Calls{"submittedSell:locate:20261215:77"});
    (void)dialog->SendMessage(WM_ORDERMGR_LOCATE_SELLGROUP, 1, 0);  // no group: ignored

    // A group the store does not hold has no side to delete it from.
    log->calls.clear();
    (void)dialog->SendMessage(WM_ORDERMGR_DELETE_ONLINE, 0, PackGroupKey({kTue, 77}));
    EXPECT_EQ(log->calls, Calls{});
}

TEST_F(ManagerDialog, OneKeyModesOpenThroughTheSeamAndClearingRefusesOnlySubmit)
{
    ASSERT_TRUE(clock.SetServerTime(kMon, 190000));  // before the eve opens submitting
    calendar.UpdateTradeDate();
    Open();
    (void)dialog->SendMessage(WM_ORDERMGR_ONEKEY, 0, 5);
    // A mode outside the known ones reaches neither the hook nor a message box.
    EXPECT_TRUE(oneKeyModes.empty());
    presenter.AnswerNextBox(IDOK);
    (void)dialog->SendMessage(WM_ORDERMGR_ONEKEY, 0, 0);
    EXPECT_TRUE(oneKeyModes.empty());
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes().back().text, "清算期间，暂不支持提交新的条件单，请稍候！");
    (void)dialog->SendMessage(WM_ORDERMGR_ONEKEY, 0, 2);
    // Mode 2 still runs at the same server time at which mode 0 was refused.
    EXPECT_EQ(oneKeyModes, std::vector<int>{2});
    // Goes through the same hook with mode 3 and hands back its answer. The parent must be usable
    // again afterwards.
    EXPECT_EQ(dialog->RunStopAndDeleteModal(&parent), IDOK);
    EXPECT_EQ(oneKeyModes.back(), 3);
    EXPECT_TRUE(CWidgetWnd::WidgetOf(&parent)->isEnabled());
}

TEST_F(ManagerDialog, StoredHeightIsReadCheckedAndWrittenBackAfterADrag)
{
    // Both values lie just outside the accepted range at 96 dpi, so the dialog falls back to 300
    // already in its constructor.
    for (const char* stored : {"30", "10001"}) {
        ASSERT_TRUE(plat::WriteProfileString(profile, "PolicyGroupView", "TopWndHeight", stored));
        COrderManagerDlg fresh(profile);
        EXPECT_EQ(fresh.TopPaneHeight(), 300) << stored;
    }
    ASSERT_TRUE(plat::WriteProfileString(profile, "PolicyGroupView", "TopWndHeight", "250"));
    Open();
    EXPECT_EQ(dialog->TopPaneHeight(), 250);
    QWidget* ground = CWidgetWnd::WidgetOf(dialog.get());
    const SOrderManagerLayout layout = dialog->Layout();
    // Two rows below the upper pane's last one lies inside the four-row splitter band, so the
    // press takes hold of the splitter.
    const QPoint band(100, layout.upper.bottom() + 2);
    const int target = layout.upper.top() + 200;
    QTest::mousePress(ground, Qt::LeftButton, {}, band);
    // Built by hand so that it reports the left button as still held, which is what makes a move
    // part of a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(100, target), ground->mapToGlobal(QPointF(100, target)), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(ground, &move);
    QTest::mouseRelease(ground, Qt::LeftButton, {}, QPoint(100, target));
    EXPECT_EQ(dialog->TopPaneHeight(), 200);
    EXPECT_EQ(dialog->Layout().upper.height(), 200 - 2);
    dialog->DestroyWindow();
    // The fallback of 0 makes sure that the 200 was really read from the profile.
    EXPECT_EQ(plat::GetProfileInt(profile, "PolicyGroupView", "TopWndHeight", 0), 200);
}

// The view destroys the dialog's window and then the dialog, and the ground is deleted later. A
// splitter drag the investor still holds then ends after the dialog is gone: its release must
// reach nothing of the dialog, and the mouse must be free again for the rest of the program at
// once. The dialog lives in storage filled with garbage once it is destroyed, so that a call
// into it fails at once in any build, as it would on freed memory reused by then.
TEST_F(ManagerDialog, ADragCutShortByTheWindowGoingReachesNothingAndFreesTheMouse)
{
    // An array from new is aligned only to the default, so a stricter class could not be built in
    // it.
    static_assert(alignof(COrderManagerDlg) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    auto storage = std::make_unique<std::byte[]>(sizeof(COrderManagerDlg));
    auto* gone = new (storage.get()) COrderManagerDlg(profile);
    ASSERT_TRUE(parent.CreateWidgetWindow(nullptr));
    ASSERT_TRUE(gone->Create(&parent));
    QWidget* top = CWidgetWnd::WidgetOf(&parent);
    top->resize(900, 600);
    top->show();
    // QPointer turns null by itself when the widget is deleted, which lets the test tell a widget
    // still waiting for deletion from one already gone.
    QPointer<QWidget> ground = CWidgetWnd::WidgetOf(gone);
    ground->resize(900, 600);
    // Pressed on the native window instead of on the widget, so Qt routes the event and sets the
    // grabber as it does for real input.
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, QPoint(100, gone->Layout().upper.bottom() + 2));
    ASSERT_EQ(QWidget::mouseGrabber(), ground.data());
    gone->~COrderManagerDlg();
    std::fill_n(storage.get(), sizeof(COrderManagerDlg), std::byte{0xA5});
    ASSERT_TRUE(ground);

    QTest::mouseMove(top->windowHandle(), QPoint(100, 300));
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, QPoint(100, 300));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // Deferred deletions run only when asked for by type or from the event loop, so the ground
    // lives until this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ground);
}

TEST_F(ManagerDialog, RowCountsOnlyInTodayMode)
{
    Open();
    EXPECT_EQ(dialog->HasSubmittedRows(), 0);
    // Pane 1 is the submitted sell list and pane 2 the prepared buy list. Two rows still answer 1:
    // the result is a yes or no, not a count.
    panes[1]->rows = 2;
    panes[2]->rows = 1;
    EXPECT_EQ(dialog->HasSubmittedRows(), 1);
    EXPECT_EQ(dialog->HasPreparedRows(), 1);
    dialog->SetTodayMode(0);
    EXPECT_EQ(dialog->HasSubmittedRows(), 0);
}

// On a window as narrow as the view on a 1024×768 screen and on a wide one, every filter shows
// whole and apart from the others; the submit-date notice overlaps neither the filters nor the
// tabs (it moves down beside the tabs when the filters need its room).
TEST_F(ManagerDialog, FilterRowShowsEveryControlWholeOnNarrowAndWideWindowsAtBothDpiValues)
{
    PentrixTestHost host;
    // The plugin keeps a plain pointer to this local host, so it is set back to null before the
    // host goes out of scope.
    SetPluginHost(&host);
    for (const auto& [dpi, width] :
         {std::pair{96, 640}, std::pair{96, 840}, std::pair{96, 1300}, std::pair{120, 800}, std::pair{120, 1300}}) {
        SCOPED_TRACE(testing::Message() << dpi << " dpi, " << width);
        host.dpi = dpi;
        Open();
        CWidgetWnd::WidgetOf(dialog.get())->resize(width, 600);
        QCoreApplication::processEvents();
        QWidget* row = dialog->GetDlgItem(COrderManagerDlg::kToday)->parentWidget();
        const QList<QWidget*> controls = row->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(controls.size(), 6);
        for (qsizetype i = 0; i < controls.size(); ++i) {
            const QWidget* c = controls[i];
            EXPECT_GE(c->width(), c->sizeHint().width()) << c->metaObject()->className();
            EXPECT_LE(c->geometry().right(), row->width()) << c->metaObject()->className();
            // Starting at i + 1 compares each pair once and no control with itself.
            for (qsizetype j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(c->geometry().intersects(controls[j]->geometry()));
        }
        const QRect notice = dialog->GetDlgItem(COrderManagerDlg::kNotice)->geometry();
        // Geometry is relative to a widget's parent, so these comparisons hold only while notice,
        // filter row and tabs are children of the same widget.
        EXPECT_FALSE(notice.intersects(row->geometry()));
        EXPECT_FALSE(notice.intersects(dialog->GetDlgItem(COrderManagerDlg::kTabs)->geometry()));
        EXPECT_LE(notice.right(), width);
        // Each pass builds its dialog and parent anew, so the window is created under the dpi just
        // set.
        dialog.reset();
        parent.DestroyWindow();
    }
    SetPluginHost(nullptr);
}

}  // namespace
