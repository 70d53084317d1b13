#pragma once

// What an investor does on a real X display, as the X server hands it to the program: keys go
// to the window that has the server's keyboard focus (lost when no window of the program has
// it, whatever Qt believes), a click goes to the top-level window under it. And how the server
// stacks the top-level windows. For the tests of label xserver, on Qt's xcb platform only.
#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

class QWidget;
// Xlib's connection to the server (Display).
struct _XDisplay;

namespace xserver {

// Keys typed: ASCII digits and letters, '\n' for Return. Each goes to the window that has the
// keyboard focus when it is typed. With a window manager (CALVOX_WITH_WINDOW_MANAGER), the keys
// go once the manager has caught up with the events before them, as an investor's keys come
// after the manager has moved the keyboard where a closed window left it.
void Type(const QString& text);
// Types text and answers whether a key of it reached the widget's top-level window (a key the
// server delivered to it, as an investor's keyboard does), within a cap of real time.
[[nodiscard]] bool TypeReaches(const QWidget* window, const QString& text);
// A click of the left button at a point of a widget (its own coordinates).
void Click(const QWidget* widget, QPoint at);
// What a window manager sends a window whose title bar's close button the investor clicked (the
// window's WM_DELETE_WINDOW protocol); without a window manager it stands in for that click.
void AskToClose(unsigned long window);
// The X window of a top-level widget.
[[nodiscard]] unsigned long WindowOf(const QWidget* window);
// The X window that has the keyboard focus (0 for none, 1 for the pointer's root).
[[nodiscard]] unsigned long FocusWindow();
// True when the server's keyboard focus is in the widget's top-level window.
[[nodiscard]] bool HasKeyboard(const QWidget* window);
// The windows on the screen, bottom to top (a window manager's frames, where there is one).
[[nodiscard]] std::vector<unsigned long> StackingOrder();
// True when the top-level window of upper lies above that of lower on the screen, without a
// window manager.
[[nodiscard]] bool StandsAbove(const QWidget* upper, const QWidget* lower);
// True when the X window upper lies above lower on the screen: the frames a window manager drew
// around them, where there is one, compared (any two windows of the server, also of another
// process).
[[nodiscard]] bool WindowStandsAbove(unsigned long upper, unsigned long lower);
// The top-level window a window lies in: its frame under a window manager, itself without one
// (0 for the root or no window).
[[nodiscard]] unsigned long TopLevelOf(unsigned long window);
// Asks the window manager to minimise a window, as the minimise button of its frame does (the
// window's WM_CHANGE_STATE to IconicState, which xdotool's windowminimize sends too).
void Iconify(unsigned long window);
// True while the window manager keeps the window iconic (its WM_STATE), or it is not mapped.
[[nodiscard]] bool IsIconic(unsigned long window);

// Whether the tests run under a window manager (tests/WithWindowManager.sh says so).
[[nodiscard]] bool WithAWindowManager();

// Counts the changes of a property a window manager keeps on a window (WM_STATE, which it sets
// as it minimises and restores the window; _NET_WM_STATE), on a connection of its own: every
// change is seen, however soon the next one follows it.
class CWmStateWatch {
public:
    explicit CWmStateWatch(unsigned long window, const char* property = "WM_STATE");
    CWmStateWatch(const CWmStateWatch&) = delete;
    CWmStateWatch& operator=(const CWmStateWatch&) = delete;
    ~CWmStateWatch();
    // The changes the server has told of so far.
    [[nodiscard]] int Changes();

private:
    _XDisplay* m_display = nullptr;
    unsigned long m_window = 0;
    unsigned long m_atom = 0;
    int m_changes = 0;
};

// Runs the program's events, flushing its requests to the server, until condition holds or a cap
// of real time passes: the server and the program answer each other asynchronously. The cap only
// keeps a broken test from hanging.
[[nodiscard]] bool SettleUntil(const std::function<bool()>& condition, int capMs = 10'000);

}  // namespace xserver
