#include "Common/Controls/CPriceEdit.h"

#include "Common/Controls/NumberEditRules.h"
#include "Common/Messages/ControlMessages.h"

#include <QWheelEvent>

CPriceEdit::CPriceEdit(QWidget* parent) : CNumberEdit(parent) {}

CPriceEdit::~CPriceEdit() = default;

bool CPriceEdit::IsValidText(std::string_view text) const
{
    return IsValidPriceText(text, m_maxLength, m_decimals, m_allowMinus != 0);
}

bool CPriceEdit::AcceptsSign(char c) const
{
    if (c == '.')
        return !text().contains(QLatin1Char('.')) && m_decimals > 0;
    return m_allowMinus != 0;
}

bool CPriceEdit::ExceedsLimitAfterChange(double value) const
{
    // A limit computed as a double just below the shown price (6.8999…) must not reset a
    // typed 6.90: both count as the same number of hundredths.
    return RoundHalfUpUnits(value, m_decimals) > RoundHalfUpUnits(m_limit, m_decimals);
}

void CPriceEdit::OnChangeClamped()
{
    setCursorPosition(static_cast<int>(text().size()));
}

void CPriceEdit::wheelEvent(QWheelEvent* event)
{
    if (m_wheelNotify == 0) {
        event->accept();
        return;
    }
    PostToParent(::WM_PRICEEDIT_MOUSEWHEEL);
    QLineEdit::wheelEvent(event);
}
