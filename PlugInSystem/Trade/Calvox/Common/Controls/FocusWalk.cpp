/*
 * Moves the focus along Qt's focus chain, passing over widgets outside the window.
 */
#include "Common/Controls/FocusWalk.h"

#include <QApplication>
#include <QWidget>

bool FocusNextTabStop(QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    if (window == nullptr || focus == nullptr || !window->isAncestorOf(focus))
        return false;
    // The chain is a ring, so coming back to the starting widget means no other control qualified.
    for (QWidget* next = focus->nextInFocusChain(); next != nullptr && next != focus; next = next->nextInFocusChain()) {
        if (window->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) != 0 && next->isEnabled() &&
            next->isVisible()) {
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}
