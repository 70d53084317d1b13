#include "Platform/Widgets/WindowActivation.h"

#include "Platform/Widgets/CWidgetWnd.h"

#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

TEST(WindowActivation, BringsAMinimisedOrHiddenWindowBack)
{
    CWidgetWnd window;
    ASSERT_TRUE(window.CreateWidgetWindow(nullptr));
    window.ShowWindow(SW_MINIMIZE);
    plat::BringWindowToForeground(window.GetSafeHwnd());
    EXPECT_FALSE(window.GetWidget()->isMinimized());
    EXPECT_TRUE(window.IsWindowVisible());

    window.ShowWindow(SW_HIDE);
    plat::BringWindowToForeground(window.GetSafeHwnd());
    EXPECT_TRUE(window.IsWindowVisible());

    // A handle that is no window is left alone.
    plat::BringWindowToForeground(kNullHwnd);
}

TEST(WindowActivation, CentresATopLevelWindowOnAnother)
{
    CWidgetWnd anchor;
    ASSERT_TRUE(anchor.CreateWidgetWindow(nullptr));
    anchor.MoveWindow(100, 50, 800, 600);
    CWidgetWnd window;
    ASSERT_TRUE(window.CreateWidgetWindow(new QWidget(anchor.GetWidget(), Qt::Dialog)));
    window.MoveWindow(0, 0, 200, 100);

    plat::CenterWindow(window.GetSafeHwnd(), anchor.GetSafeHwnd());
    EXPECT_EQ(window.GetWidget()->frameGeometry().topLeft(), QPoint(400, 300));
    plat::CenterWindow(window.GetSafeHwnd(), kNullHwnd);
    EXPECT_EQ(window.GetWidget()->frameGeometry().topLeft(), QPoint(400, 300));
}

// A window disabled while a download runs leaves the dialogs it owns as they are: the field the
// investor types into keeps the keyboard, and a control its dialog disabled stays so.
TEST(WindowActivation, ADisabledWindowLeavesItsDialogsAndTheirFieldsAsTheyAre)
{
    CWidgetWnd window;
    ASSERT_TRUE(window.CreateWidgetWindow(nullptr));
    auto* own = new QLineEdit(window.GetWidget());
    auto* dialog = new QWidget(window.GetWidget(), Qt::Dialog);
    auto* field = new QLineEdit(dialog);
    auto* refused = new QLineEdit(dialog);
    refused->setEnabled(false);
    field->setFocus();
    ASSERT_EQ(dialog->focusWidget(), field);

    window.EnableWindow(false);
    EXPECT_FALSE(window.IsWindowEnabled());
    EXPECT_FALSE(own->isEnabled());
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_TRUE(field->isEnabled());
    EXPECT_EQ(dialog->focusWidget(), field);

    window.EnableWindow(true);
    EXPECT_TRUE(own->isEnabled());
    EXPECT_TRUE(field->isEnabled());
    EXPECT_FALSE(refused->isEnabled());
    EXPECT_EQ(dialog->focusWidget(), field);
}

// Where a window that comes by itself goes beside a modal window of (200, 100)-(699, 499) on a
// screen of 1024 × 768: moved as little as it can be, inside the screen.
struct ClearCase {
    const char* name;
    QRect window;
    QPoint expected;
};

void PrintTo(const ClearCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClearOfModal : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearOfModal, MovesTheWindowTheLeastWayOffTheModalFrameInsideTheScreen)
{
    const QRect modal(200, 100, 500, 400);
    const QRect screen(0, 0, 1024, 768);
    EXPECT_EQ(plat::ClearOf(GetParam().window, modal, screen), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Places, ClearOfModal,
                         ::testing::Values(ClearCase{"alreadyClear", QRect(740, 500, 260, 210), QPoint(740, 500)},
                                           // Over the modal window's foot, where its buttons are: below it is nearest.
                                           ClearCase{"overTheFoot", QRect(540, 390, 260, 210), QPoint(540, 500)},
                                           ClearCase{"overTheRightEdge", QRect(600, 200, 260, 210), QPoint(700, 200)},
                                           // No room below or right: left of it, kept inside the screen's bottom.
                                           ClearCase{"screenCornerPushedLeft", QRect(150, 300, 100, 600),
                                                     QPoint(100, 168)},
                                           // Too large for any side: left where it is.
                                           ClearCase{"nowhereClear", QRect(100, 50, 1000, 700), QPoint(100, 50)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
