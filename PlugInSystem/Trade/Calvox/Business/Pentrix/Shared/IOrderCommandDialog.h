#pragma once

// A modeless dialog a flash command opens (the flash-order dialog, the convertible-bond
// dialog). The plug-in object keeps at most one of each and replaces it for each command,
// unless the dialog is busy.
class CDialog;

class IOrderCommandDialog {
public:
    virtual ~IOrderCommandDialog() = default;
    // The dialog's window object; its parent is the one given to the dialog's factory.
    [[nodiscard]] virtual CDialog& Dialog() = 0;
    // False while the dialog's OK step runs: a new command must not tear it down then.
    [[nodiscard]] virtual bool IsIdle() const = 0;
};
