#include "Common/Controls/Grid/CGridView.h"

#include "Common/Controls/Grid/CGridViewDragLoop.h"
#include "Common/Controls/Grid/IGridViewDragInterface.h"
#include "Platform/Folders.h"
#include "Platform/RegistryStore.h"
#include "support/FakeClockScope.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// 1 header row of 25 and 20 rows of 20 in a 350 x 125 grid: 5 rows to a page, the last page
// starting at row 16 (rows 1..20).
class GridView : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.SetUserData(this);
        // The rows keep 20 pixels when shown, and the figures below take the whole widget as
        // the cells' area: no bars of the grid's own.
        grid.ModifyStyle(CGridView::kFitRowHeight | CGridView::kOwnScrollBars, 0);
        grid.SetFixedColumnCount(0);
        grid.SetGridSize(21, 4);
        grid.SetFixedRowHeight(25);
        grid.SetDefaultRowHeight(20);
        grid.SetDefaultColumnWidth(-1, 100);
        grid.resize(350, 125);
        grid.RecalcScroll();
        auto& cb = grid.Callbacks();
        cb.pageUpAtTop = [this](CGridView&) { events.push_back("pageUpAtTop"); };
        cb.pageDownAtBottom = [this](CGridView&) { events.push_back("pageDownAtBottom"); };
        cb.selectionChanged = [this](CGridView&, int, int) { events.push_back("selection"); };
        cb.focusRowChanged = [this](CGridView&, int row) { events.push_back("focus " + std::to_string(row)); };
    }
    void Key(Qt::Key key) { QTest::keyClick(&grid, key); }
    void Click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QRect cell = grid.GetCellRect(row, 0);
        QTest::mouseClick(&grid, Qt::LeftButton, modifiers, cell.center());
    }
    std::vector<int> Selected() const
    {
        std::vector<int> rows;
        for (int r = 0; r < grid.GetRowCount(); ++r)
            if (grid.IsRowSelected(r))
                rows.push_back(r);
        return rows;
    }

    CGridView grid;
    std::vector<std::string> events;
};

TEST_F(GridView, PagingAtTheEdgesCallsTheOwnerAndMovesNothing)
{
    ASSERT_TRUE(grid.SetFocusRow(1, false));
    Key(Qt::Key_PageUp);
    EXPECT_EQ(events, std::vector<std::string>{"pageUpAtTop"});
    Key(Qt::Key_PageDown);  // 4 rows down (a page less one)
    EXPECT_EQ(grid.GetTopRow(), 5);
    EXPECT_EQ(grid.GetFocusRow(), 5);
    Key(Qt::Key_End);
    EXPECT_EQ(grid.GetFocusRow(), 20);
    EXPECT_EQ(grid.GetTopRow(), 16);
    events.clear();
    Key(Qt::Key_PageDown);
    EXPECT_EQ(events, std::vector<std::string>{"pageDownAtBottom"});
    EXPECT_EQ(grid.GetFocusRow(), 20);
    EXPECT_EQ(grid.GetTopRow(), 16);
    Key(Qt::Key_Home);
    EXPECT_EQ(grid.GetFocusRow(), 1);
    EXPECT_EQ(grid.GetTopRow(), 1);
}

TEST_F(GridView, ArrowKeysMoveTheFocusAndScrollOneRowAtTheBottom)
{
    ASSERT_TRUE(grid.SetFocusRow(5, false));
    Key(Qt::Key_Down);
    EXPECT_EQ(grid.GetFocusRow(), 6);
    EXPECT_EQ(grid.GetTopRow(), 2);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(grid.GetTopRow(), 2);
    Key(Qt::Key_Up);
    EXPECT_EQ(grid.GetFocusRow(), 1);
    EXPECT_EQ(grid.GetTopRow(), 1);
    events.clear();
    Key(Qt::Key_Up);  // refused at the first row
    EXPECT_EQ(grid.GetFocusRow(), 1);
    EXPECT_TRUE(events.empty());
}

TEST_F(GridView, TheOwnerMayRefuseAFocusChangeByKeyOrClick)
{
    ASSERT_TRUE(grid.SetFocusRow(2, false));
    grid.Callbacks().canChangeFocusRow = [](CGridView&, int, int) { return false; };
    Key(Qt::Key_Down);
    Click(4);
    EXPECT_EQ(grid.GetFocusRow(), 2);
    EXPECT_EQ(Selected(), std::vector<int>{2});
}

TEST_F(GridView, ShiftSelectsARangeCtrlTogglesAndAPlainClickStartsAgain)
{
    grid.ModifyStyle(0, CGridView::kMultiSelect);
    Click(2);
    Click(4, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(grid.GetFocusRow(), 2);  // the focus stays where the range began
    Click(3, Qt::ControlModifier);
    Click(2, Qt::ControlModifier);  // the focus row is not toggled
    EXPECT_EQ(Selected(), (std::vector<int>{2, 4}));
    Click(5);
    EXPECT_EQ(Selected(), std::vector<int>{5});
    EXPECT_EQ(grid.GetSelectedRowCount(), 1);
}

TEST_F(GridView, WithoutMultipleSelectionModifiersAreIgnored)
{
    grid.ModifyStyle(CGridView::kMultiSelect, 0);
    Click(2);
    Click(4, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), std::vector<int>{4});
}

TEST_F(GridView, AColumnIsNeverResizedBelow30Pixels)
{
    int resized = -1;
    grid.Callbacks().columnResized = [&](CGridView&, int col) { resized = col; };
    // Grab the border between columns 0 and 1 from column 1's left edge: column 0 is resized.
    QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(101, 10));
    QTest::mouseMove(&grid, QPoint(5, 10));
    QTest::mouseRelease(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    EXPECT_EQ(resized, 0);
    EXPECT_EQ(grid.GetColumnWidth(0), CGridView::kMinColumnWidth);
    QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(27, 10));
    QTest::mouseRelease(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(67, 10));
    EXPECT_EQ(grid.GetColumnWidth(0), 70);
}

TEST_F(GridView, HeaderColumnEdgesShowTheSizingCursorUnlessTheOwnerGivesAnother)
{
    grid.show();  // moves reach a shown window only
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QTest::mouseMove(&grid, QPoint(98, 10));
    EXPECT_EQ(grid.cursor().shape(), Qt::SplitHCursor);
    QTest::mouseMove(&grid, QPoint(50, 10));
    EXPECT_EQ(grid.cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(&grid, QPoint(98, 50));  // a data row's edge: nothing to resize
    EXPECT_EQ(grid.cursor().shape(), Qt::ArrowCursor);
    grid.Callbacks().queryCursor = [](CGridView&, QPoint) { return std::optional<QCursor>(Qt::PointingHandCursor); };
    QTest::mouseMove(&grid, QPoint(98, 10));
    EXPECT_EQ(grid.cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(GridView, ScrollCodesKeepTheViewInsideTheGrid)
{
    grid.OnVScroll(SB_PAGEDOWN, 0);
    EXPECT_EQ(grid.GetTopRow(), 5);
    grid.OnVScroll(SB_BOTTOM, 0);
    EXPECT_EQ(grid.GetTopRow(), 16);
    grid.OnVScroll(SB_LINEDOWN, 0);
    EXPECT_EQ(grid.GetTopRow(), 16);
    grid.OnVScroll(SB_THUMBTRACK, 60);  // 60 pixels down: row 4
    EXPECT_EQ(grid.GetTopRow(), 4);
    EXPECT_EQ(grid.ScrollInfo(CGridView::kVert).nPos, 60);
    grid.OnVScroll(SB_TOP, 0);
    EXPECT_EQ(grid.GetTopRow(), 1);
    // Columns: 400 pixels in 350, one column of scrolling at most.
    EXPECT_EQ(grid.ScrollInfo(CGridView::kHorz).nMax, 400);
    grid.OnHScroll(SB_PAGERIGHT, 0);
    EXPECT_EQ(grid.GetLeftColumn(), 1);
    grid.OnHScroll(SB_LINERIGHT, 0);
    EXPECT_EQ(grid.GetLeftColumn(), 1);
}

TEST_F(GridView, AGridWithoutScrollingRowsShowsNoVerticalBar)
{
    grid.ModifyStyle(0, CGridView::kOwnScrollBars);
    grid.RecalcScroll();
    EXPECT_TRUE(grid.IsScrollBarShown(CGridView::kVert));
    grid.SetGridSize(1, 4);
    grid.RecalcScroll();
    EXPECT_FALSE(grid.IsScrollBarShown(CGridView::kVert));
    EXPECT_EQ(grid.ScrollInfo(CGridView::kVert).nMax, 0);
}

struct WheelCase {
    const char* name;
    int delta;
    int lines;
    std::vector<UINT> codes;
};

const WheelCase kWheelCases[] = {
    {"pageSettingForward", 120, -1, {SB_PAGEUP}},
    {"pageSettingTwoBack", -240, -1, {SB_PAGEDOWN, SB_PAGEDOWN}},
    {"threeLinesForward", 120, 3, {SB_LINEUP, SB_LINEUP, SB_LINEUP}},
    {"threeLinesBack", -120, 3, {SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN}},
    {"halfNotchOfThreeLines", 60, 3, {SB_LINEUP}},
    {"tinyTurnNothing", 30, 3, {}},
};

class GridWheel : public ::testing::TestWithParam<WheelCase> {};

TEST_P(GridWheel, GivesTheScrollCodesOfTheSetting)
{
    EXPECT_EQ(CGridView::WheelScrollCodes(GetParam().delta, GetParam().lines), GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(Grid, GridWheel, ::testing::ValuesIn(kWheelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridView, AWheelNotchBackScrollsTheRowsOfTheSetting)
{
    grid.SetWheelLines(3);
    QWheelEvent back(QPointF(50, 50), grid.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&grid, &back);
    EXPECT_EQ(grid.GetTopRow(), 1);  // posted, not done at once
    QApplication::processEvents();
    EXPECT_EQ(grid.GetTopRow(), 4);
    grid.SetWheelLines(-1);
    QApplication::sendEvent(&grid, &back);
    QApplication::processEvents();
    EXPECT_EQ(grid.GetTopRow(), 8);  // a page: the shown rows less the header row
}

TEST(GridWheelSetting, IsReadFromTheUsersDesktopKeyWith3WhenAbsent)
{
    TempFolder temp;
    plat::SetUserFolders(temp.File("config"), temp.File("data"), temp.File("run"));
    EXPECT_EQ(CGridView().WheelLines(), 3);
    ASSERT_TRUE(plat::RegSetString("Control Panel\\Desktop", "WheelScrollLines", "-1"));
    CGridView paging;
    EXPECT_EQ(paging.WheelLines(), -1);
    plat::SetUserFolders("", "", "");
}

TEST_F(GridView, APaintAsksForTheShownCellsOnlyWithTheirStates)
{
    grid.SetGridSize(100001, 4);  // a long grid costs a paint no more than a short one
    grid.SetFixedColumnCount(1);
    grid.RecalcScroll();
    grid.SetTopRow(500);
    ASSERT_TRUE(grid.SetFocusRow(501, false));
    std::map<std::pair<int, int>, int> painted;
    grid.Callbacks().drawCell = [&](CGridView&, QPainter&, int row, int col, int state, const QRect&) {
        painted[{row, col}] = state;
    };
    (void)grid.grab();
    // The header row and rows 500..504, each with the title column and columns 1..3 (the
    // last one partly shown).
    EXPECT_EQ(painted.size(), 6U * 4U);
    EXPECT_EQ(painted.count({499, 1}), 0U);
    EXPECT_EQ(painted.count({505, 1}), 0U);
    EXPECT_EQ(painted.at({0, 0}), CGridView::kStateFixed);
    EXPECT_EQ(painted.at({0, 2}), CGridView::kStateFixed);
    EXPECT_EQ(painted.at({501, 0}), 19);  // title cell of the focus row
    EXPECT_EQ(painted.at({501, 2}), 18);
    EXPECT_EQ(painted.at({500, 0}), CGridView::kStateFixed);
    EXPECT_EQ(painted.at({500, 1}), 0);
}

// The cells look the same enabled or not: a change of the enabled state paints no cell (a dialog
// that disables its grid while it works would otherwise repaint every shown row for nothing).
TEST_F(GridView, DisablingOrEnablingPaintsNoCellWhileAnUpdateStillDoes)
{
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.clearFocus();  // losing or taking the focus repaints, as it does any widget
    QApplication::processEvents();
    int painted = 0;
    grid.Callbacks().drawCell = [&](CGridView&, QPainter&, int, int, int, const QRect&) { ++painted; };
    grid.setEnabled(false);
    QApplication::processEvents();
    EXPECT_EQ(painted, 0) << "disabled";
    grid.setEnabled(true);
    QApplication::processEvents();
    EXPECT_EQ(painted, 0) << "enabled again";
    grid.update();
    QApplication::processEvents();
    EXPECT_GT(painted, 0) << "an update paints the cells";
}

TEST_F(GridView, DraggingAHeaderCellMovesTheColumnWhereTheOwnerAllows)
{
    std::vector<std::tuple<int, int, int>> moves;
    grid.Callbacks().columnMoved = [&](CGridView&, int row, int from, int to) { moves.emplace_back(row, from, to); };
    auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(&grid, from + QPoint(5, 0));
        QTest::mouseMove(&grid, to);
        QTest::mouseRelease(&grid, Qt::LeftButton, Qt::NoModifier, to);
    };
    drag({50, 10}, {280, 10});  // the right half of column 2: lands before column 3
    ASSERT_EQ(moves.size(), 1U);
    EXPECT_EQ(moves[0], std::make_tuple(0, 0, 3));
    grid.Callbacks().canDropColumn = [](CGridView&, int, int, int to) { return to != 1; };
    drag({250, 10}, {80, 10});  // onto the right half of column 0: boundary 1, refused
    EXPECT_EQ(moves.size(), 1U);
}

// An owner that lets rows be dragged and refuses to let them land above row 3.
class RowMover final : public IGridViewDragInterface {
public:
    bool CanDrag(CGridView&, int row, int, int, int, int* type) override
    {
        *type = kDragRow;
        return row > 0;
    }
    bool CanDrop(CGridView&, int, int, int dstRow, int, int, int, int, int* effect) override
    {
        *effect = dstRow < 3 ? kEffectNone : 0;
        return dstRow >= 3;
    }
    void Drop(CGridView&, int srcRow, int, int dstRow, int, int, int, int type, int effect) override
    {
        drops.push_back({srcRow, dstRow, type, effect});
    }
    std::vector<std::vector<int>> drops;
};

TEST_F(GridView, ARowDraggedToTheBottomScrollsOnEveryTickAndLandsWhereAllowed)
{
    FakeClockScope clock;
    RowMover mover;
    grid.SetDragInterface(&mover);
    grid.resize(350, 325);  // 15 rows shown; the edge zones are the 50 pixels below the header and at the bottom
    grid.RecalcScroll();
    grid.show();
    const QPoint from = grid.GetCellRect(6, 1).center();
    QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&grid, from + QPoint(0, 5));
    EXPECT_EQ(grid.GetTopRow(), 1);
    QTest::mouseMove(&grid, QPoint(150, 300));
    EXPECT_EQ(grid.GetTopRow(), 2);  // a row per move near the bottom
    clock.Advance(CGridViewDragLoop::kTickMs);
    clock.Advance(CGridViewDragLoop::kTickMs);
    EXPECT_EQ(grid.GetTopRow(), 4);             // and a row per tick while the pointer rests there
    QTest::mouseMove(&grid, QPoint(150, 160));  // the lower half of row 10
    QTest::mouseRelease(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(150, 160));
    EXPECT_EQ(mover.drops, (std::vector<std::vector<int>>{{6, 11, IGridViewDragInterface::kDragRow, 0}}));
    EXPECT_EQ(grid.GetTopRow(), 4);
    clock.Advance(CGridViewDragLoop::kTickMs);
    EXPECT_EQ(grid.GetTopRow(), 4);  // the ticks ended with the drag
}

TEST_F(GridView, ARefusedTargetEndsTheDragWithoutADrop)
{
    RowMover mover;
    grid.SetDragInterface(&mover);
    grid.resize(350, 325);
    grid.RecalcScroll();
    const QPoint from = grid.GetCellRect(6, 1).center();
    const QPoint refused = grid.GetCellRect(2, 1).center() + QPoint(0, -3);  // before row 2
    QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&grid, from + QPoint(0, 3));
    QTest::mouseMove(&grid, refused);
    QTest::mouseRelease(&grid, Qt::LeftButton, Qt::NoModifier, refused);
    EXPECT_TRUE(mover.drops.empty());
}

TEST_F(GridView, LosingTheMouseMidDragEndsItWithoutADropAndStopsTheTicks)
{
    FakeClockScope clock;
    RowMover mover;
    grid.SetDragInterface(&mover);
    grid.resize(350, 325);
    grid.RecalcScroll();
    grid.show();
    const QPoint from = grid.GetCellRect(6, 1).center();
    QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&grid, from + QPoint(0, 5));
    QTest::mouseMove(&grid, QPoint(150, 160));           // an allowed target
    ASSERT_EQ(grid.findChildren<QWidget*>().size(), 2);  // the floating copy and the marker
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&grid, &deactivate);
    EXPECT_TRUE(grid.findChildren<QWidget*>().isEmpty());
    QTest::mouseMove(&grid, QPoint(150, 300));
    clock.Advance(CGridViewDragLoop::kTickMs);
    QTest::mouseRelease(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(150, 300));
    EXPECT_TRUE(mover.drops.empty());
    EXPECT_EQ(grid.GetTopRow(), 1);  // neither the moves nor the ticks scrolled after the loss
}

TEST_F(GridView, OwnerTimersTickIntoTheCallbackOnlyWhileTheGridHasAnOwner)
{
    FakeClockScope clock;
    std::vector<UINT_PTR> ticks;
    grid.Callbacks().timer = [&ticks](CGridView&, UINT_PTR id) { ticks.push_back(id); };
    grid.SetTimer(7, 100);
    grid.SetTimer(8, 250);
    clock.Advance(100);
    clock.Advance(100);
    EXPECT_EQ(ticks, (std::vector<UINT_PTR>{7, 7}));
    clock.Advance(50);
    EXPECT_EQ(ticks.back(), 8U);
    grid.SetUserData(nullptr);
    clock.Advance(100);
    EXPECT_EQ(ticks.size(), 3U);
    grid.SetUserData(this);
    grid.KillTimer(7);
    grid.KillTimer(8);
    clock.Advance(500);
    EXPECT_EQ(ticks.size(), 3U);
}

TEST_F(GridView, TheEventHookSeesEventsFirstAndMayEndTheirHandling)
{
    std::vector<int> keys;
    grid.Callbacks().windowProcHook = [&keys](CGridView&, QEvent& event) {
        if (event.type() != QEvent::KeyPress)
            return false;
        keys.push_back(static_cast<QKeyEvent&>(event).key());
        return static_cast<QKeyEvent&>(event).key() == Qt::Key_Down;  // the owner takes Down
    };
    ASSERT_TRUE(grid.SetFocusRow(2, false));
    Key(Qt::Key_Down);
    EXPECT_EQ(grid.GetFocusRow(), 2);
    Key(Qt::Key_Up);
    EXPECT_EQ(grid.GetFocusRow(), 1);
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Down, Qt::Key_Up}));
    grid.SetUserData(nullptr);  // without an owner the hook is not asked
    Key(Qt::Key_Down);
    EXPECT_EQ(grid.GetFocusRow(), 2);
    EXPECT_EQ(keys.size(), 2U);
}

// What a press does with the owner's activation answer: whether the press goes on to the cell
// and whether the grid takes the focus.
struct ActivateCase {
    const char* name;
    bool styleOn;
    std::optional<LRESULT> answer;  // none: the owner does not answer
    bool pressHandled;
    bool focusTaken;
};
constexpr ActivateCase kActivateCases[] = {
    {"NoOwnerAnswer", true, std::nullopt, true, true},
    {"OwnerActivates", true, MA_ACTIVATE, true, false},
    {"OwnerDoesNotActivate", true, MA_NOACTIVATE, true, false},
    {"OwnerEatsAndActivates", true, MA_ACTIVATEANDEAT, false, false},
    {"OwnerEats", true, MA_NOACTIVATEANDEAT, false, false},
    {"StyleOff", false, MA_NOACTIVATEANDEAT, true, false},
};

class GridMouseActivate : public ::testing::TestWithParam<ActivateCase> {};

TEST_P(GridMouseActivate, DecidesThePressAndTheFocus)
{
    const ActivateCase& c = GetParam();
    CGridView grid;
    grid.SetUserData(&grid);
    grid.resize(350, 125);
    grid.RecalcScroll();
    if (!c.styleOn)
        grid.ModifyStyle(CGridView::kMouseActivate, 0);
    int presses = 0;
    grid.Callbacks().cellMouseDown = [&presses](CGridView&, int, int) { ++presses; };
    grid.Callbacks().mouseActivate = [&c](CGridView&, LRESULT* result) {
        if (c.answer)
            *result = *c.answer;
        return c.answer.has_value();
    };
    QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, grid.GetCellRect(2, 1).center());
    EXPECT_EQ(presses, c.pressHandled ? 1 : 0);
    EXPECT_EQ(grid.focusWidget() == &grid, c.focusTaken);
}

INSTANTIATE_TEST_SUITE_P(Grid, GridMouseActivate, ::testing::ValuesIn(kActivateCases),
                         [](const ::testing::TestParamInfo<ActivateCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(GridView, AnOwnerCellRectangleDecidesWhereAHeaderEdgeStartsAResize)
{
    // Column 0 spans 0..100 for the grid; the owner's cell is 0..80 or the grid's own.
    for (const int ownerRight : {80, 100}) {
        SCOPED_TRACE(ownerRight);
        grid.SetColumnWidth(0, 100);
        grid.Callbacks().queryCellRect = [ownerRight](CGridView& g, int row, int col) {
            QRect cell = g.Geometry().CellRect(row, col);
            if (col == 0)
                cell.setRight(ownerRight - 1);
            return cell;
        };
        QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(98, 10));
        QTest::mouseMove(&grid, QPoint(138, 10));
        QTest::mouseRelease(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(138, 10));
        EXPECT_EQ(grid.GetColumnWidth(0), ownerRight == 100 ? 140 : 100);
    }
}

}  // namespace
