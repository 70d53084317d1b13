/*
 * Tells by class and state whether a widget takes typed text, and walks the window's focus chain
 * with that test to find the first such widget in an area.
 */
#include "Platform/Widgets/TextFields.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace plat {

// A null widget fails each cast and gives false.
bool IsTextField(const QWidget* widget)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return false;
}

QWidget* FirstTextField(QWidget* area)
{
    if (area == nullptr)
        return nullptr;
    // The focus chain runs through every widget of the window once, in the Tab key's order.
    for (QWidget* widget = area->nextInFocusChain(); widget != nullptr && widget != area;
         widget = widget->nextInFocusChain()) {
        // The chain is a ring over the whole window, so widgets outside area turn up and are
        // skipped; coming back to area ends the search.
        if (area->isAncestorOf(widget) && widget->isVisible() && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) != 0 && IsTextField(widget))
            return widget;
    }
    return nullptr;
}

}  // namespace plat
