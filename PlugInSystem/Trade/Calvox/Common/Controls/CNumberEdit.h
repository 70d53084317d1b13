#pragma once

// What the price edit and the number edit share: an edit for numbers typed by the investor
// that lets only digits, one point and a minus through, restores its last valid text when a
// typed or pasted change would make the text invalid, can clamp to an upper limit, and tells
// its parent window about every accepted change ("WM_PRICEEDIT_CHANGE", wParam the control
// id, and EN_CHANGE); a text put back is no change and tells nothing. A value set with notify
// FALSE suppresses exactly the next notice. UI thread.
#include "Common/Controls/CParentNotifier.h"
#include "Platform/Win32Types.h"

#include <QLineEdit>

#include <string>
#include <string_view>

class CWidgetWnd;

class CNumberEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CNumberEdit(QWidget* parent = nullptr);
    ~CNumberEdit() override;

    // Registers the edit under id in its window, which then finds it as a dialog item and
    // receives its notices.
    void SubclassDlgItem(int id, CWidgetWnd* parent);

    [[nodiscard]] double GetValue() const;
    // The value clamped to the limit when one is set, with the edit's decimals; an invalid
    // result changes nothing.
    void SetValue(double value, BOOL notify);
    // Sets and enables the limit; a current value above it is clamped at once.
    void SetMaxValue(double limit);

    // Characters the text may have (a leading minus counts for the price edit only).
    void SetMaxChars(int maxLength) { m_maxLength = maxLength; }
    void SetDecimals(int decimals) { m_decimals = decimals; }
    [[nodiscard]] int MaxChars() const { return m_maxLength; }
    [[nodiscard]] int Decimals() const { return m_decimals; }

signals:
    // After every change the edit kept and told its parent about: its window's EN_CHANGE.
    void changeAccepted();

protected:
    void keyPressEvent(QKeyEvent* event) override;

    [[nodiscard]] virtual bool IsValidText(std::string_view text) const = 0;
    // Whether a typed '.' or '-' may go in (digits always may, other characters never).
    [[nodiscard]] virtual bool AcceptsSign(char c) const = 0;
    // Whether a changed text's value is above the limit (a typed character compares directly).
    [[nodiscard]] virtual bool ExceedsLimitAfterChange(double value) const;
    // After a change was clamped to the limit.
    virtual void OnChangeClamped() {}

    void PostToParent(UINT message) const;

    std::string m_lastValid;
    int m_maxLength = 12;
    int m_decimals = 2;
    int m_limitEnabled = 0;
    double m_limit = 999999999.0;
    int m_notify = 1;  // 0: the next accepted change posts nothing

private:
    void OnTextChanged();
    void AfterTypedCharacter();
    void RestoreLastValid();
    [[nodiscard]] std::string Text() const;

    CParentNotifier m_notifier;
    bool m_inChange = false;
};
