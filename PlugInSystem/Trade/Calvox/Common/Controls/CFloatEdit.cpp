/*
 * Checks text with IsValidFloatText under the inherited length and decimal limits, and refuses a
 * sign character the text already holds.
 */
#include "Common/Controls/CFloatEdit.h"

#include "Common/Controls/NumberEditRules.h"

CFloatEdit::CFloatEdit(QWidget* parent) : CNumberEdit(parent) {}

CFloatEdit::~CFloatEdit() = default;

bool CFloatEdit::IsValidText(std::string_view text) const
{
    return IsValidFloatText(text, m_maxLength, m_decimals);
}

bool CFloatEdit::AcceptsSign(char c) const
{
    return !text().contains(QLatin1Char(c));
}
