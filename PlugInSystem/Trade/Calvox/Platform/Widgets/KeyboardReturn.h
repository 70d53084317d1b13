#pragma once

// Gives the keyboard back, as a box or dialog of the presenter closes, to the window that had it
// when the box opened (its owner, else the main window, when that one has gone meanwhile), and
// inside it to the field the investor was typing into. Without a window manager nobody else does:
// the closed window's keyboard falls back to the screen's root, where every key is lost, and Qt,
// which still counts the window as active, does not ask for it again when the investor clicks
// into the window. The field is the one that had the keyboard when the box opened; where that
// was no field (the button whose press opened the box, or the next control Qt moved to when
// the press disabled the button), the field of that window that last had the keyboard, so that
// the digits typed after a refusal land where the investor was typing. Internal to the widgets
// library; UI thread.
#include <QPointer>
#include <QWidget>

namespace plat::detail {

// Starts noting, for each window, the field inside it that last had the keyboard (once; does
// nothing before the application exists).
void WatchTextFields();

class CKeyboardReturn {
public:
    explicit CKeyboardReturn(QWidget* owner);
    CKeyboardReturn(const CKeyboardReturn&) = delete;
    CKeyboardReturn& operator=(const CKeyboardReturn&) = delete;
    ~CKeyboardReturn();

private:
    QPointer<QWidget> m_focus;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_owner;
};

}  // namespace plat::detail
