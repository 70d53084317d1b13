#pragma once

// Holds a line edit to what an order field takes, however its text comes: typed, pasted or set
// by the program. A key or a paste that would make a text the field does not take (a letter, a
// sign, an exponent, a thousands separator, a second point, more decimals or characters than
// the field has) is refused whole by the edit's validator and changes nothing; a text the
// program writes is checked when it has changed and, when the field does not take it, the last
// text it took is put back with the edit's signals blocked. Made before the edit's own handlers
// are connected, they see only texts the field takes. The rule is order_numbers::IsNumberInput.
// UI thread.
#include <QObject>

#include <string>

class QLineEdit;

class CNumberFieldGuard final : public QObject {
public:
    // The guard becomes the edit's child; a text the edit holds already and the field does not
    // take is emptied.
    CNumberFieldGuard(QLineEdit* edit, int maxLength, int decimals);

    // A new rule (a price field whose format follows the security); a text it does not take is
    // emptied.
    void SetRule(int maxLength, int decimals);
    [[nodiscard]] int MaxLength() const { return m_maxLength; }
    [[nodiscard]] int Decimals() const { return m_decimals; }

private:
    static constexpr int kUnlimitedLength = 32767;  // QLineEdit's own default

    void OnTextChanged();
    void PutBack(const std::string& text);

    QLineEdit* m_edit;
    int m_maxLength;
    int m_decimals;
    std::string m_lastTaken;
};
