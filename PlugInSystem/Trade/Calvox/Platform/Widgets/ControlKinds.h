#pragma once

// How a kind of control tells its window about the user's changes and which property holds
// its text. One entry per kind, registered once; a kind derived from a registered one (our
// price edit from a line edit) inherits the entry of its nearest registered base. Kinds
// without an entry are read through their user property, else their window title. The stock
// kinds (buttons, line edits, combo boxes, labels, text edits) are registered by the library.
#include "Platform/PlatformApi.h"
#include "Platform/Win32Types.h"

#include <functional>
#include <string>

class QMetaObject;
class QWidget;

namespace plat {

struct ControlKind {
    // The property that holds the control's text (nullptr: the user property).
    const char* textProperty = nullptr;
    // The property that holds its check state, if it has one.
    const char* checkProperty = nullptr;
    // Connects the control's own change signals to notify(code); code names the kind of notice
    // in the Win32 vocabulary (BN_CLICKED, EN_CHANGE, CBN_SELCHANGE, ...), which the window's
    // OnNotice handlers are registered for. May be empty.
    std::function<void(QWidget* control, const std::function<void(UINT code)>& notify)> connect;
};

// UI thread, usually at start-up. A later registration of the same kind replaces the earlier.
PLATFORM_API void RegisterControlKind(const QMetaObject& kind, ControlKind entry);
PLATFORM_API void UnregisterControlKind(const QMetaObject& kind);

// A kind of a plug-in's own, registered while this object lives. A plug-in keeps it in a static,
// which ends as the plug-in is unloaded: the table, which lives until the program ends, then
// keeps neither the kind's meta-object nor its connect code, both of which went with the
// plug-in (destroying that code at the program's end would call into the unloaded library).
class PLATFORM_API CControlKindRegistration {
public:
    CControlKindRegistration(const QMetaObject& kind, ControlKind entry);
    CControlKindRegistration(const CControlKindRegistration&) = delete;
    CControlKindRegistration& operator=(const CControlKindRegistration&) = delete;
    ~CControlKindRegistration();

private:
    const QMetaObject& m_kind;
};

// The entry that applies to a control, or null.
[[nodiscard]] PLATFORM_API const ControlKind* FindControlKind(const QWidget* control);

[[nodiscard]] PLATFORM_API std::string ControlText(const QWidget* control);
PLATFORM_API void SetControlText(QWidget* control, const std::string& utf8);
// False for a control without a check state.
PLATFORM_API bool SetControlChecked(QWidget* control, bool checked);
[[nodiscard]] PLATFORM_API bool IsControlChecked(const QWidget* control);

}  // namespace plat
