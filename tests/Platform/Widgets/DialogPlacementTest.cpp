#include "Platform/Widgets/DialogPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

TEST(DialogPlacement, CentresInsideTheBounds)
{
    const QRect screen(0, 0, 1000, 800);
    EXPECT_EQ(CentredTopLeft(QSize(200, 100), screen, screen), QPoint(400, 350));
    EXPECT_EQ(CentredTopLeft(QSize(200, 100), QRect(900, 700, 200, 200), screen), QPoint(800, 700));
    EXPECT_EQ(CentredTopLeft(QSize(200, 100), QRect(-50, -50, 20, 20), screen), QPoint(0, 0));
    EXPECT_EQ(CentredTopLeft(QSize(200, 100), QRect(0, 0, 20, 20), QRect()), QPoint(-90, -40));
}

// The window a dialog belongs to, as the dialog finds it at the moment it is centred.
enum class Over {
    Nothing,
    NothingBesideAShownWindow,
    HiddenWindow,
    WindowOffScreen,
    ShownWindow,
    ControlOfShownWindow,
    PaneReachingPastItsWindow
};

struct PlacementCase {
    const char* name;
    Over over;
    bool onScreenCentre;  // else over the window's (or control's) middle
};

const PlacementCase kPlacementCases[] = {
    // The login dialog at start-up: its owner, the main window, is not shown yet.
    {"hiddenWindowGivesTheScreen", Over::HiddenWindow, true},
    {"windowOffEveryScreenGivesTheScreen", Over::WindowOffScreen, true},
    {"noWindowGivesTheScreen", Over::Nothing, true},
    // A dialog that names no owner belongs to the program's main window.
    {"noOwnerGivesTheShownMainWindow", Over::NothingBesideAShownWindow, false},
    {"shownWindow", Over::ShownWindow, false},
    // A dialog over a control belongs to the control's window: centred over the window, not over
    // the control (a pane taller than what shows of it would put the dialog past the window).
    {"controlInsideAShownWindow", Over::ControlOfShownWindow, false},
    {"paneReachingPastItsWindow", Over::PaneReachingPastItsWindow, false},
};

class CentreDialogOver : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(CentreDialogOver, TakesTheMiddleOfWhatItBelongsTo)
{
    const PlacementCase& c = GetParam();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_GE(screen.width(), 400);
    ASSERT_GE(screen.height(), 300);

    // Well away from the screen's middle, so that a dialog centred over it is seen to be.
    QWidget window;
    window.setGeometry(screen.x() + 20, screen.y() + 10, 300, 200);
    auto* control = new QWidget(&window);
    control->setGeometry(150, 100, 120, 80);
    // The lower pane of a window, laid out taller than the window shows.
    if (c.over == Over::PaneReachingPastItsWindow)
        control->setGeometry(0, 120, 300, 400);
    if (c.over == Over::WindowOffScreen)
        window.move(screen.x() - 5000, screen.y() - 5000);
    if (c.over != Over::HiddenWindow && c.over != Over::Nothing)
        window.show();

    QWidget dialog;
    dialog.resize(100, 60);
    const bool overControl = c.over == Over::ControlOfShownWindow || c.over == Over::PaneReachingPastItsWindow;
    const QWidget* over = c.over == Over::Nothing || c.over == Over::NothingBesideAShownWindow ? nullptr
                          : overControl                                                        ? control
                                                                                               : &window;
    CentreDialog(&dialog, over);

    const QRect expectedArea = c.onScreenCentre ? screen : window.frameGeometry();
    // Placed before it is shown, a window takes its position as its frame's; shown, the frame
    // the platform adds lies around the client area.
    dialog.show();
    const QRect placed = dialog.frameGeometry();
    const QPoint centre = placed.center();
    EXPECT_LE(std::abs(centre.x() - expectedArea.center().x()), 1) << centre.x();
    EXPECT_LE(std::abs(centre.y() - expectedArea.center().y()), 1) << centre.y();
    EXPECT_TRUE(screen.contains(placed));
}

INSTANTIATE_TEST_SUITE_P(DialogPlacement, CentreDialogOver, ::testing::ValuesIn(kPlacementCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A dialog over its owner on the screens the program supports, with a window manager's frame
// and without one: it lies inside the available area with its frame and, where it fits beside
// its owner's middle, is centred on it.
struct FrameCase {
    const char* name;
    QRect available;
    QMargins frame;
    QSize dialog;
    QRect owner;   // the owner's frame rectangle
    bool centred;  // else pushed inside by the screen's edge
};

const FrameCase kFrameCases[] = {
    {"smallScreenNoFrame", QRect(0, 0, 1024, 768), {}, QSize(500, 400), QRect(0, 0, 1024, 768), true},
    {"smallScreenFramed", QRect(0, 0, 1024, 740), QMargins(4, 28, 4, 4), QSize(500, 400), QRect(0, 0, 1024, 740), true},
    {"largeScreenFramed", QRect(0, 0, 1600, 1000), QMargins(4, 28, 4, 4), QSize(700, 600), QRect(100, 50, 1200, 900),
     true},
    {"ownerAtTheEdge", QRect(0, 0, 1600, 1000), QMargins(4, 28, 4, 4), QSize(700, 600), QRect(1300, 700, 300, 300),
     false},
    {"tallerThanTheScreen", QRect(0, 0, 1024, 768), QMargins(4, 28, 4, 4), QSize(600, 900), QRect(0, 0, 1024, 768),
     false},
    {"screenBesideThePrimary", QRect(1600, 0, 1024, 768), {}, QSize(300, 200), QRect(1700, 100, 600, 400), true},
};

class PlacedDialog : public ::testing::TestWithParam<FrameCase> {};

TEST_P(PlacedDialog, LiesInsideTheScreenWithItsFrame)
{
    const FrameCase& c = GetParam();
    const QRect client = PlacedDialogRect(c.dialog, c.frame, c.owner, c.available);
    const QRect framed = client.marginsAdded(c.frame);
    EXPECT_TRUE(c.available.contains(framed))
        << framed.x() << "," << framed.y() << " " << framed.width() << "x" << framed.height();
    if (c.centred) {
        EXPECT_LE(std::abs(framed.center().x() - c.owner.center().x()), 1);
        EXPECT_LE(std::abs(framed.center().y() - c.owner.center().y()), 1);
        EXPECT_EQ(client.size(), c.dialog);
    }
}

INSTANTIATE_TEST_SUITE_P(DialogPlacement, PlacedDialog, ::testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
