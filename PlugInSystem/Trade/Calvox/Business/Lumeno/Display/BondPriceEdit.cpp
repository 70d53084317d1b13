/*
 * Filters a price while it is typed, one key at a time. keyPressEvent gets the character and the
 * selection, asks AcceptsPriceCharacter, and either hands the key to QLineEdit or swallows it. The
 * limits come from SetFormat, which only stores them: text already in the edit stays as it is, and
 * the new limits count from the next key.
 */
#include "Business/Lumeno/Display/BondPriceEdit.h"

#include "Common/Controls/TypedCharacter.h"

#include <QKeyEvent>

namespace lumeno {

namespace {

constexpr char kBackspace = 8;
constexpr char kPassedThrough = 16;

}  // namespace

bool AcceptsPriceCharacter(std::string_view text, int selStart, int selEnd, char typed, int maxLength, int decimals)
{
    if (typed == kBackspace || typed == kPassedThrough)
        return true;
    const int length = static_cast<int>(text.size());
    // A selection lets a full text take a key, since the typed character replaces what is
    // selected.
    if (length >= maxLength && selStart == selEnd)
        return false;
    const std::size_t point = text.find('.');
    if (point != std::string_view::npos) {
        const int at = static_cast<int>(point);
        // For "101.25" the point is at 3, so 6 - 3 - 1 = 2 decimals. With a limit of 2, a digit
        // typed at caret 4 to 6 is refused, while one at caret 0 to 3 still goes into the whole
        // part.
        const int decimalsThere = length - at - 1;
        if (selEnd > at && selStart >= at && decimalsThere >= decimals)
            return false;
        if (typed == '.')
            return false;
    }
    return typed == '.' || (typed >= '0' && typed <= '9');
}

SPriceEditFormat PriceEditFormatOfMarket(char market)
{
    if (market == '1' || market == '3')
        return {8, 2};
    return {CPriceEdit::kDefaultMaxLength, CPriceEdit::kDefaultDecimals};
}

CPriceEdit::CPriceEdit(QWidget* parent) : QLineEdit(parent) {}

void CPriceEdit::SetFormat(int maxLength, int decimals)
{
    m_maxLength = maxLength;
    m_decimals = decimals;
}

void CPriceEdit::keyPressEvent(QKeyEvent* event)
{
    const std::optional<char> typed = TypedCharacter(*event);
    // Keys that type nothing (backspace, delete, arrows, the editing shortcuts) are the edit's own.
    if (!typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const char c = *typed;
    int selStart = cursorPosition();
    int selEnd = selStart;
    if (hasSelectedText()) {
        // The cursor may stand at either end of a selection, so the range is taken from
        // selectionStart, its lower end. These positions match the byte offsets of the UTF-8 text
        // as long as that text is ASCII.
        selStart = selectionStart();
        selEnd = selStart + static_cast<int>(selectedText().size());
    }
    if (!AcceptsPriceCharacter(text().toStdString(), selStart, selEnd, c, m_maxLength, m_decimals)) {
        // The dropped key is marked as handled, so it does not travel on to the parent widget.
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace lumeno
