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

// The entry that applies to a control, or null.
[[nodiscard]] PLATFORM_API const ControlKind* FindControlKind(const QWidget* control);

[[nodiscard]] PLATFORM_API std::string ControlText(const QWidget* control);
PLATFORM_API void SetControlText(QWidget* control, const std::string& utf8);
// False for a control without a check state.
PLATFORM_API bool SetControlChecked(QWidget* control, bool checked);
[[nodiscard]] PLATFORM_API bool IsControlChecked(const QWidget* control);

}  // namespace plat
