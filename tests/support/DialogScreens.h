#pragma once

// The screens a dialog must fit, from the smallest the program supports (1024×768) to a large
// one (1600×1000), each with a window manager's frame and without one, and the 1024×768 screen
// Qt scales to 125 % at 120 dpi; and the check that a dialog of a natural size opens whole on
// each, centred on a main window inside it.
#include "Platform/Widgets/CDialog.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "Platform/Widgets/DialogPlacement.h"
#include "support/ScriptedPresenter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

struct SDialogScreen {
    const char* name;
    QRect available;  // the screen less a task bar
    QMargins frame;   // what a window manager adds; none without one
    int dpi = 0;      // the only dpi the program lays out at on it; 0: every dpi
    [[nodiscard]] bool At(int layoutDpi) const { return dpi == 0 || dpi == layoutDpi; }
};

inline constexpr SDialogScreen kDialogScreens[] = {
    {"1024x768", QRect(0, 0, 1024, 768 - 40), {}},
    {"1024x768framed", QRect(0, 0, 1024, 768 - 40), QMargins(4, 28, 4, 4)},
    {"1600x1000", QRect(0, 0, 1600, 1000 - 40), {}},
    {"1600x1000framed", QRect(0, 0, 1600, 1000 - 40), QMargins(4, 28, 4, 4)},
    // At 120 dpi Qt scales the program's windows by 1.25, and the program lays them out at 96 dpi
    // on a screen of 819×614.
    {"1024x768at125", QRect(0, 0, 819, 614 - 32), QMargins(3, 22, 3, 3), 96},
};

// A minimum screen width wider than every one of kDialogScreens: for a dialog that takes the
// whole screen it opens on, which has no size of its own to fit.
inline constexpr int kNoDialogScreen = 1601;

// On the screens of the dpi the dialog was laid out at, at least minScreenWidth wide (every one
// by default).
inline void ExpectFitsEveryScreen(const QSize& natural, int dpi, int minScreenWidth = 0)
{
    ASSERT_FALSE(natural.isEmpty());
    for (const SDialogScreen& s : kDialogScreens) {
        if (!s.At(dpi) || s.available.width() < minScreenWidth)
            continue;
        SCOPED_TRACE(s.name);
        const QRect mainWindow = s.available.marginsRemoved(QMargins(50, 40, 50, 40));
        const QRect client = PlacedDialogRect(natural, s.frame, mainWindow, s.available);
        EXPECT_EQ(client.size(), natural) << "larger than the screen: " << natural.width() << "x" << natural.height();
        EXPECT_LE(std::abs(client.marginsAdded(s.frame).center().x() - mainWindow.center().x()), 1);
        EXPECT_LE(std::abs(client.marginsAdded(s.frame).center().y() - mainWindow.center().y()), 1);
    }
}

// A dialog higher than some screen of the dpi it was laid out at, which opens lower there and
// scrolls, still keeps to every such screen's width, frame and all: nothing of it lies past the
// screen's right edge for the investor to scroll to.
inline void ExpectWidthFitsEveryScreen(const QSize& natural, int dpi)
{
    ASSERT_FALSE(natural.isEmpty());
    for (const SDialogScreen& s : kDialogScreens) {
        if (s.At(dpi)) {
            EXPECT_LE(natural.width() + s.frame.left() + s.frame.right(), s.available.width())
                << s.name << ": wider than the screen: " << natural.width();
        }
    }
}

// The size the presenter shows a dialog at: the size its own code gave it, else its layout's.
inline QSize ShownDialogSize(QWidget& dialog)
{
    if (!dialog.testAttribute(Qt::WA_Resized))
        FitDialogToContents(&dialog);
    return dialog.size();
}

// A dialog larger than some screen: on every screen of the dpi it was laid out at it opens inside
// the available area, frame and all, at its natural size where that fits and never below its
// smallest, and the controls named (its buttons) show whole inside it there.
inline void ExpectOpensInsideEveryScreen(QWidget& dialog, int dpi, const std::vector<QWidget*>& keepInView)
{
    const QSize natural = ShownDialogSize(dialog);
    for (const SDialogScreen& s : kDialogScreens) {
        if (!s.At(dpi))
            continue;
        SCOPED_TRACE(s.name);
        const QRect mainWindow = s.available.marginsRemoved(QMargins(50, 40, 50, 40));
        const QRect client = PlacedDialogRect(natural, s.frame, mainWindow, s.available);
        EXPECT_TRUE(s.available.contains(client.marginsAdded(s.frame)));
        EXPECT_GE(client.width(), dialog.minimumSizeHint().width());
        EXPECT_GE(client.height(), dialog.minimumSizeHint().height());
        if (natural.width() <= client.width() && natural.height() <= client.height()) {
            EXPECT_EQ(client.size(), natural);
        }
        dialog.resize(client.size());
        QCoreApplication::processEvents();
        for (QWidget* control : keepInView) {
            if (!control->isVisibleTo(&dialog))
                continue;
            const QRect place(control->mapTo(&dialog, QPoint(0, 0)), control->size());
            EXPECT_TRUE(dialog.rect().contains(place)) << control->metaObject()->className();
            EXPECT_EQ(control->visibleRegion().boundingRect().size(), control->size());
        }
    }
}

// The test's own screen holds the largest of kDialogScreens with room for a main window's frame.
inline bool TestScreenHoldsEveryDialogScreen()
{
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    return screen.width() > 1600 && screen.height() > 1000;
}

// A main window over three quarters of the test's screen, shown, for dialogs to open over.
inline void ShowAsMainWindow(CWidgetWnd& owner)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(owner.CreateWidgetWindow(nullptr));
    owner.GetWidget()->setGeometry(screen.x() + 30, screen.y() + 40, screen.width() * 3 / 4, screen.height() * 3 / 4);
    owner.GetWidget()->show();
}

// Runs the dialog, laid out at dpi, as the program does, through the presenter: its shown size
// fits every screen of that dpi (on those at least minScreenWidth wide), and the presenter's placement opens it on the
// test's own screen centred over owner (shown by ShowAsMainWindow), kept inside the screen. With keepInView (the ids of
// its buttons), a dialog larger than some screen by design opens inside each, its buttons whole in view. Every dialog
// but one that takes the whole screen (kNoDialogScreen) is, as it opens and at its smallest, no wider than any screen
// of that dpi: its lists scroll sideways and its texts wrap. The test's screen must be at least as large as the largest
// of kDialogScreens, or a dialog that centres itself would shrink to it before it is measured.
inline void ExpectOpensOverOwnerOnEveryScreen(CDialog& dialog, CWidgetWnd& owner, int dpi, int minScreenWidth = 0,
                                              const std::vector<int>& keepInView = {})
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ScriptedPresenter presenter;
    QSize natural;
    QSize opened;
    QRect placed;
    presenter.RunNextDialog([&](CDialog& running) {
        QWidget* widget = running.GetWidget();
        natural = ShownDialogSize(*widget);
        // What the program's presenter does as it shows the dialog.
        PlaceDialogOnShow(widget, owner.GetWidget());
        // Where it shows with the frame the platform adds around it.
        widget->show();
        placed = widget->frameGeometry();
        opened = widget->size().expandedTo(widget->minimumSizeHint());
        if (!keepInView.empty()) {
            std::vector<QWidget*> controls;
            for (const int id : keepInView)
                controls.push_back(running.GetDlgItem(id));
            ExpectOpensInsideEveryScreen(*widget, dpi, controls);
        }
        widget->hide();
        return IDCANCEL;
    });
    (void)dialog.DoModal();
    ExpectFitsEveryScreen(natural, dpi, minScreenWidth);
    if (minScreenWidth < kNoDialogScreen)
        ExpectWidthFitsEveryScreen(opened.expandedTo(natural), dpi);
    EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y();
    const QRect over = owner.GetWidget()->frameGeometry();
    EXPECT_EQ(placed.topLeft(), CentredTopLeft(placed.size(), over, screen));
}

// Names a row of a table of (dialog case, dpi): the case's name and the dpi, "exitAt120".
struct DialogAtDpiName {
    template <typename Info> std::string operator()(const Info& info) const
    {
        return std::string(std::get<0>(info.param).name) + "At" + std::to_string(std::get<1>(info.param));
    }
};
