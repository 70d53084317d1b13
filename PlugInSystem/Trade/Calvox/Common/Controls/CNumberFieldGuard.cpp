#include "Common/Controls/CNumberFieldGuard.h"

#include "Common/TradeHelpers/OrderNumbers.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QValidator>

#include <algorithm>

namespace {

// The edit's own check of what the investor types or pastes: a change the field does not take
// never reaches the text, so no handler hears of it.
class CNumberValidator final : public QValidator {
public:
    CNumberValidator(QObject* parent, const int& maxLength, const int& decimals)
        : QValidator(parent), m_maxLength(maxLength), m_decimals(decimals)
    {
    }

    State validate(QString& input, int&) const override
    {
        return order_numbers::IsNumberInput(input.toStdString(), m_maxLength, m_decimals) ? Acceptable : Invalid;
    }

private:
    const int& m_maxLength;
    const int& m_decimals;
};

}  // namespace

CNumberFieldGuard::CNumberFieldGuard(QLineEdit* edit, int maxLength, int decimals)
    : QObject(edit), m_edit(edit), m_maxLength(maxLength), m_decimals(decimals)
{
    // The length is the guard's: the edit's own limit would cut a long paste into a shorter
    // number instead of refusing it.
    m_edit->setMaxLength(kUnlimitedLength);
    m_edit->setValidator(new CNumberValidator(this, m_maxLength, m_decimals));
    // A text the program writes does not pass the validator: it is checked when it has changed.
    QObject::connect(m_edit, &QLineEdit::textChanged, this, [this] { OnTextChanged(); });
    SetRule(maxLength, decimals);
}

void CNumberFieldGuard::SetRule(int maxLength, int decimals)
{
    m_maxLength = maxLength;
    m_decimals = decimals;
    const std::string text = m_edit->text().toStdString();
    m_lastTaken = order_numbers::IsNumberInput(text, m_maxLength, m_decimals) ? text : std::string();
    if (m_lastTaken != text)
        m_edit->clear();
}

void CNumberFieldGuard::OnTextChanged()
{
    const std::string text = m_edit->text().toStdString();
    if (order_numbers::IsNumberInput(text, m_maxLength, m_decimals))
        m_lastTaken = text;
    else
        PutBack(m_lastTaken);
}

void CNumberFieldGuard::PutBack(const std::string& text)
{
    const int cursor = m_edit->cursorPosition();
    {
        const QSignalBlocker quiet(m_edit);
        m_edit->setText(QString::fromStdString(text));
    }
    m_edit->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
}
