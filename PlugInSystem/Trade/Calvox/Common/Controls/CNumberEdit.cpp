#include "Common/Controls/CNumberEdit.h"

#include "Common/Controls/NumberEditRules.h"
#include "Common/Controls/TypedCharacter.h"
#include "Common/Messages/ControlMessages.h"
#include "Platform/Widgets/ControlKinds.h"

#include <QKeyEvent>
#include <QSignalBlocker>

namespace {

// The edits tell their window of accepted changes only: a text that was put back, or the
// notice a silent SetValue suppressed, is no change to the window.
void RegisterNumberEditKind()
{
    static const plat::CControlKindRegistration registered(
        CNumberEdit::staticMetaObject, {"text", nullptr, [](QWidget* control, const std::function<void(UINT)>& notify) {
                                            QObject::connect(static_cast<CNumberEdit*>(control),
                                                             &CNumberEdit::changeAccepted, control,
                                                             [notify] { notify(EN_CHANGE); });
                                        }});
    (void)registered;
}

}  // namespace

CNumberEdit::CNumberEdit(QWidget* parent) : QLineEdit(parent)
{
    RegisterNumberEditKind();
    connect(this, &QLineEdit::textChanged, this, [this] { OnTextChanged(); });
}

CNumberEdit::~CNumberEdit() = default;

void CNumberEdit::SubclassDlgItem(int id, CWidgetWnd* parent)
{
    m_notifier.Attach(id, parent, this);
}

std::string CNumberEdit::Text() const
{
    return text().toStdString();
}

double CNumberEdit::GetValue() const
{
    return EditTextValue(m_lastValid);
}

void CNumberEdit::PostToParent(UINT message) const
{
    m_notifier.Post(message, static_cast<WPARAM>(m_notifier.Id()));
}

void CNumberEdit::keyPressEvent(QKeyEvent* event)
{
    const std::optional<char> typed = TypedCharacter(*event);
    // Keys that type nothing (backspace, delete, arrows, the editing shortcuts) are the edit's
    // own; pasted text is checked when it has changed the text.
    if (!typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const char c = *typed;
    if (!((c >= '0' && c <= '9') || ((c == '.' || c == '-') && AcceptsSign(c)))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
    AfterTypedCharacter();
}

void CNumberEdit::AfterTypedCharacter()
{
    if (!IsValidText(Text()))
        RestoreLastValid();
    m_lastValid = Text();
    if (m_limitEnabled != 0 && EditTextValue(m_lastValid) > m_limit)
        SetValue(m_limit, TRUE);
}

bool CNumberEdit::ExceedsLimitAfterChange(double value) const
{
    return value > m_limit;
}

void CNumberEdit::RestoreLastValid()
{
    {
        const QSignalBlocker quiet(this);
        setText(QString::fromStdString(m_lastValid));
    }
    setCursorPosition(static_cast<int>(text().size()));
    setFocus();
}

void CNumberEdit::OnTextChanged()
{
    const bool outer = !m_inChange;
    m_inChange = true;
    // The text put back is the one the window was last told of: nothing changed for it.
    if (!IsValidText(Text())) {
        RestoreLastValid();
        m_inChange = !outer;
        return;
    }
    m_lastValid = Text();
    if (m_limitEnabled != 0 && ExceedsLimitAfterChange(EditTextValue(m_lastValid))) {
        const std::string before = m_lastValid;
        SetValue(m_limit, TRUE);
        OnChangeClamped();
        // A clamp that changed the text was told about by the change it made.
        if (Text() != before) {
            m_inChange = !outer;
            return;
        }
    }
    if (m_notifier.HasParent()) {
        if (m_notify != 0) {
            PostToParent(::WM_PRICEEDIT_CHANGE);
            emit changeAccepted();
        } else {
            m_notify = 1;
        }
    }
    m_inChange = !outer;
}

void CNumberEdit::SetValue(double value, BOOL notify)
{
    if (m_limitEnabled != 0 && value > m_limit)
        value = m_limit;
    const std::string formatted = FormatEditValue(value, m_decimals, m_maxLength);
    if (!IsValidText(formatted))
        return;
    m_lastValid = formatted;
    m_notify = notify != FALSE ? 1 : 0;
    if (Text() != formatted)
        setText(QString::fromStdString(formatted));
    else if (!m_inChange)
        OnTextChanged();  // the same text is a change too: it takes the notice flag
}

void CNumberEdit::SetMaxValue(double limit)
{
    m_limit = limit;
    m_limitEnabled = 1;
    m_lastValid = Text();
    if (EditTextValue(m_lastValid) > m_limit)
        SetValue(m_limit, TRUE);
}
