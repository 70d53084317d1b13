#pragma once

// The screens a dialog must fit, from the smallest the program supports (1024×768) to a large
// one (1600×1000), each with a window manager's frame and without one, and the check that a
// dialog of a natural size opens whole on each, centred on a main window inside it.
#include "Platform/Widgets/DialogPlacement.h"

#include <QCoreApplication>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>

struct SDialogScreen {
    const char* name;
    QRect available;  // the screen less a task bar
    QMargins frame;   // what a window manager adds; none without one
};

inline constexpr SDialogScreen kDialogScreens[] = {
    {"1024x768", QRect(0, 0, 1024, 768 - 40), {}},
    {"1024x768framed", QRect(0, 0, 1024, 768 - 40), QMargins(4, 28, 4, 4)},
    {"1600x1000", QRect(0, 0, 1600, 1000 - 40), {}},
    {"1600x1000framed", QRect(0, 0, 1600, 1000 - 40), QMargins(4, 28, 4, 4)},
};

// On the screens at least minScreenWidth wide (every one by default).
inline void ExpectFitsEveryScreen(const QSize& natural, int minScreenWidth = 0)
{
    ASSERT_FALSE(natural.isEmpty());
    for (const SDialogScreen& s : kDialogScreens) {
        if (s.available.width() < minScreenWidth)
            continue;
        SCOPED_TRACE(s.name);
        const QRect mainWindow = s.available.marginsRemoved(QMargins(50, 40, 50, 40));
        const QRect client = PlacedDialogRect(natural, s.frame, mainWindow, s.available);
        EXPECT_EQ(client.size(), natural) << "larger than the screen: " << natural.width() << "x" << natural.height();
        EXPECT_LE(std::abs(client.marginsAdded(s.frame).center().x() - mainWindow.center().x()), 1);
        EXPECT_LE(std::abs(client.marginsAdded(s.frame).center().y() - mainWindow.center().y()), 1);
    }
}

// A dialog larger than some screen: on every screen it opens inside the available area, frame
// and all, at its natural size where that fits and never below its smallest, and the controls
// named (its buttons) show whole inside it there.
inline void ExpectOpensInsideEveryScreen(QWidget& dialog, std::initializer_list<QWidget*> keepInView)
{
    const QSize natural = dialog.sizeHint();
    for (const SDialogScreen& s : kDialogScreens) {
        SCOPED_TRACE(s.name);
        const QRect mainWindow = s.available.marginsRemoved(QMargins(50, 40, 50, 40));
        const QRect client = PlacedDialogRect(natural, s.frame, mainWindow, s.available);
        EXPECT_TRUE(s.available.contains(client.marginsAdded(s.frame)));
        EXPECT_GE(client.width(), dialog.minimumSizeHint().width());
        EXPECT_GE(client.height(), dialog.minimumSizeHint().height());
        if (natural.width() <= client.width() && natural.height() <= client.height())
            EXPECT_EQ(client.size(), natural);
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
