#include "Platform/Widgets/KeyboardReturn.h"

#include "Platform/Widgets/DialogPlacement.h"
#include "Platform/Widgets/TextFields.h"

#include <QApplication>

#include <unordered_map>

namespace plat::detail {
namespace {

// The top-level window → the field in it that last had the keyboard. A key whose window has
// gone is harmless: an entry counts only while its field lives inside that window.
std::unordered_map<const QWidget*, QPointer<QWidget>>& LastFields()
{
    static std::unordered_map<const QWidget*, QPointer<QWidget>> fields;
    return fields;
}

QWidget* LastTextField(const QWidget* window)
{
    const auto found = LastFields().find(window);
    if (found == LastFields().end() || found->second == nullptr || found->second->window() != window)
        return nullptr;
    return found->second.data();
}

bool CanTakeKeyboard(const QWidget* widget, const QWidget* window)
{
    return widget != nullptr && widget->window() == window && widget->isVisible() && widget->isEnabled();
}

}  // namespace

void WatchTextFields()
{
    static bool watching = false;
    if (watching || qApp == nullptr)
        return;
    watching = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        if (now == nullptr || !IsTextField(now))
            return;
        auto& fields = LastFields();
        std::erase_if(fields, [](const auto& entry) { return entry.second == nullptr; });
        fields[now->window()] = now;
    });
}

CKeyboardReturn::CKeyboardReturn(QWidget* owner)
    : m_focus(QApplication::focusWidget()), m_window(QApplication::activeWindow()), m_owner(owner)
{
    WatchTextFields();
}

CKeyboardReturn::~CKeyboardReturn()
{
    QWidget* window = m_focus != nullptr ? m_focus->window() : m_window.data();
    if (window == nullptr && m_owner != nullptr)
        window = m_owner->window();
    if (window == nullptr || !window->isVisible())
        window = ShownMainWindow();
    if (window == nullptr)
        return;
    // A dialog that still runs under the closed box keeps the keyboard to itself.
    if (const QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != window)
        return;
    window->activateWindow();
    QWidget* field = m_focus.data();
    if (!CanTakeKeyboard(field, window) || !IsTextField(field))
        if (QWidget* last = LastTextField(window); CanTakeKeyboard(last, window))
            field = last;
    if (CanTakeKeyboard(field, window))
        field->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace plat::detail
