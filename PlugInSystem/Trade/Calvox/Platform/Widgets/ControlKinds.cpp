/*
 * Keeps a table from Qt classes to the way a control's text, check state and notices are reached,
 * so callers need not know the control's class. FindControlKind searches it from the control's own
 * class up through its bases, and the text and check functions work on the entry it returns.
 * Registrations add to the built-in entries or replace them, and one mutex guards each search and
 * change of the table.
 */
#include "Platform/Widgets/ControlKinds.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <mutex>
#include <unordered_map>

namespace plat {
namespace {

// Builds the connect function of an entry. The cast holds only if the entry is stored under
// Control or a class derived from it. Signal arguments are dropped, and the connection ends with
// the control, which is also its context.
template <class Control, class Signal>
std::function<void(QWidget*, const std::function<void(UINT)>&)> Notifies(Signal signal, UINT code)
{
    return [signal, code](QWidget* control, const std::function<void(UINT)>& notify) {
        QObject::connect(static_cast<Control*>(control), signal, control, [notify, code] { notify(code); });
    };
}

struct Kinds {
    std::mutex mutex;
    std::unordered_map<const QMetaObject*, ControlKind> entries;

    Kinds()
    {
        // Push buttons, check boxes and radio buttons share this entry through their base class.
        // The clicked signal isn't sent by setChecked, so SetControlChecked raises no BN_CLICKED.
        entries[&QAbstractButton::staticMetaObject] = {
            "text", "checked", Notifies<QAbstractButton>(&QAbstractButton::clicked, BN_CLICKED)};
        // textChanged also follows changes made by the program, so SetControlText can run an
        // EN_CHANGE handler.
        entries[&QLineEdit::staticMetaObject] = {"text", nullptr,
                                                 Notifies<QLineEdit>(&QLineEdit::textChanged, EN_CHANGE)};
        // Only the user's choices: a change made by the program is not a selection.
        entries[&QComboBox::staticMetaObject] = {"currentText", nullptr,
                                                 Notifies<QComboBox>(&QComboBox::activated, CBN_SELCHANGE)};
        // The empty connect function marks a kind without notices, which OnNotice tests before
        // connecting.
        entries[&QLabel::staticMetaObject] = {"text", nullptr, {}};
        entries[&QPlainTextEdit::staticMetaObject] = {
            "plainText", nullptr, Notifies<QPlainTextEdit>(&QPlainTextEdit::textChanged, EN_CHANGE)};
        entries[&QTextEdit::staticMetaObject] = {"plainText", nullptr,
                                                 Notifies<QTextEdit>(&QTextEdit::textChanged, EN_CHANGE)};
    }
};

Kinds& TheKinds()
{
    // Built on first use, so a registration made during static initialisation finds the built-in
    // entries in place.
    static Kinds kinds;
    return kinds;
}

// The property a control's text lives in, or an invalid one (then its window title).
QMetaProperty TextProperty(const QWidget* control)
{
    const QMetaObject* meta = control->metaObject();
    const ControlKind* kind = FindControlKind(control);
    if (kind != nullptr && kind->textProperty != nullptr)
        return meta->property(meta->indexOfProperty(kind->textProperty));
    // For an unregistered class, the property Qt marks as the user's serves only if it is a
    // string. A QSpinBox has an int there, so its text falls back to the window title.
    const QMetaProperty user = meta->userProperty();
    return user.isValid() && user.metaType().id() == QMetaType::QString ? user : QMetaProperty();
}

}  // namespace

void RegisterControlKind(const QMetaObject& kind, ControlKind entry)
{
    Kinds& kinds = TheKinds();
    std::lock_guard lock(kinds.mutex);
    // A class has one entry: registering it again overwrites the earlier one.
    kinds.entries[&kind] = std::move(entry);
}

void UnregisterControlKind(const QMetaObject& kind)
{
    Kinds& kinds = TheKinds();
    std::lock_guard lock(kinds.mutex);
    // Controls of this class then fall back to the entry of their nearest registered base, if
    // there is one.
    kinds.entries.erase(&kind);
}

CControlKindRegistration::CControlKindRegistration(const QMetaObject& kind, ControlKind entry) : m_kind(kind)
{
    RegisterControlKind(kind, std::move(entry));
}

CControlKindRegistration::~CControlKindRegistration()
{
    UnregisterControlKind(m_kind);
}

const ControlKind* FindControlKind(const QWidget* control)
{
    if (control == nullptr)
        return nullptr;
    Kinds& kinds = TheKinds();
    std::lock_guard lock(kinds.mutex);
    // The nearest class wins: a QCheckBox has no entry of its own, so the second step finds
    // QAbstractButton, while a kind registered for QCheckBox itself would be met first.
    for (const QMetaObject* meta = control->metaObject(); meta != nullptr; meta = meta->superClass()) {
        auto it = kinds.entries.find(meta);
        if (it != kinds.entries.end())
            return &it->second;  // entries are never erased, so the pointer stays valid
    }
    return nullptr;
}

std::string ControlText(const QWidget* control)
{
    if (control == nullptr)
        return {};
    const QMetaProperty property = TextProperty(control);
    const QString text = property.isValid() ? property.read(control).toString() : control->windowTitle();
    return text.toStdString();
}

void SetControlText(QWidget* control, const std::string& utf8)
{
    if (control == nullptr)
        return;
    const QString text = QString::fromStdString(utf8);
    const QMetaProperty property = TextProperty(control);
    // A combo box that isn't editable takes only a text found among its items; with any other its
    // selection stays.
    if (property.isValid())
        property.write(control, text);
    else
        control->setWindowTitle(text);
}

// True means the property was written, not that the control is now checked: a button that isn't
// checkable ignores the write.
bool SetControlChecked(QWidget* control, bool checked)
{
    const ControlKind* kind = FindControlKind(control);
    if (kind == nullptr || kind->checkProperty == nullptr)
        return false;
    return control->setProperty(kind->checkProperty, checked);
}

bool IsControlChecked(const QWidget* control)
{
    const ControlKind* kind = FindControlKind(control);
    return kind != nullptr && kind->checkProperty != nullptr && control->property(kind->checkProperty).toBool();
}

}  // namespace plat
