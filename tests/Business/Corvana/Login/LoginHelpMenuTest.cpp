/*
 * Builds the login's help menu and walks it like a user, to show that no key press can choose a
 * line. The popup runs its own event loop, so the key presses come from a timer callback queued
 * before the menu opens.
 */
#include "Business/Corvana/Login/LoginHelpMenu.h"

#include "Common/Controls/COwnDrawMenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

void PressKeyOn(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

TEST(LoginDlgHelpMenu, ShowsSixLinesNoneOfWhichCanBeChosen)
{
    COwnDrawMenu menu;
    BuildLoginHelpMenu(menu);
    EXPECT_EQ(menu.EntryCount(), 6);

    // The user walks down the menu and presses Enter on every line; then gives up with Escape.
    int lines = 0;
    int separators = 0;
    int enabledEntries = 0;
    // Must be queued first: TrackPopupMenu blocks until the popup closes. A failed ASSERT in here
    // leaves only the lambda.
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        for (QAction* action : popup->actions()) {
            ++lines;
            separators += action->isSeparator() ? 1 : 0;
            enabledEntries += !action->isSeparator() && action->isEnabled() ? 1 : 0;
        }
        for (int i = 0; i < 6; ++i) {
            PressKeyOn(popup, Qt::Key_Down);
            PressKeyOn(popup, Qt::Key_Return);
        }
        // Return may already have closed the popup, so Escape goes out only while it is still the
        // active one.
        if (QApplication::activePopupWidget() == popup)
            PressKeyOn(popup, Qt::Key_Escape);
    });
    QWidget owner;
    EXPECT_EQ(menu.TrackPopupMenu(QPoint(10, 10), &owner), 0);
    EXPECT_EQ(lines, 6);
    EXPECT_EQ(separators, 1);
    EXPECT_EQ(enabledEntries, 0);
}

}  // namespace
