/*
 * Judges a key by the text it produces, not its key code, so Shift and the keyboard layout are
 * already accounted for.
 */
#include "Common/Controls/TypedCharacter.h"

#include <QKeyEvent>

std::optional<char> TypedCharacter(const QKeyEvent& event)
{
    const QString typed = event.text();
    if (typed.size() != 1 || !typed[0].isPrint() || (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return std::nullopt;
    return typed[0].unicode() < 0x80 ? static_cast<char>(typed[0].unicode()) : '\0';
}
