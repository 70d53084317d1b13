#include "support/XServerInput.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace {
// Qt's key press, named before the X headers take the name for their own.
constexpr QEvent::Type kQtKeyPress = QEvent::KeyPress;
}  // namespace

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace xserver {
namespace {

Display* QtDisplay()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->display() : nullptr;
}

void SendKey(Display* display, KeySym symbol)
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    XKeyEvent key{};
    key.display = display;
    key.window = focus;
    key.root = DefaultRootWindow(display);
    key.subwindow = None;
    key.time = CurrentTime;
    key.same_screen = True;
    key.keycode = XKeysymToKeycode(display, symbol);
    for (const int type : {KeyPress, KeyRelease}) {
        key.type = type;
        XEvent event{};
        event.xkey = key;
        // InputFocus: the server delivers it to the window that has the keyboard, as it does a
        // key of the keyboard; without one of the program's windows there, the program hears
        // nothing.
        XSendEvent(display, InputFocus, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    XFlush(display);
}

// A top-level window of the program that a window manager frames: the one with the keyboard, or
// else the first one shown.
Window ManagedWindowOfTheProgram()
{
    QWindow* window = QGuiApplication::focusWindow();
    if (window == nullptr || window->type() == Qt::Popup || window->type() == Qt::ToolTip) {
        window = nullptr;
        for (QWindow* top : QGuiApplication::topLevelWindows()) {
            if (top->isVisible() && top->handle() != nullptr && top->type() != Qt::Popup &&
                top->type() != Qt::ToolTip) {
                window = top;
                break;
            }
        }
    }
    return window != nullptr && window->handle() != nullptr ? static_cast<Window>(window->winId()) : 0;
}

// Waits until the window manager has handled every event the server gave it before now. A window
// manager moves the keyboard on its own time: when a window of the program closes, it may give
// the keyboard to nobody and then to the next window twice over, a while after the program has
// gone on. A key typed then is lost, as it would be for an investor typing in that instant.
// The mark: a request to take a state off a window that it does not have, which the manager
// answers, in its order of events, by writing the window's states again.
void CatchUpWithTheWindowManager()
{
    if (!WithAWindowManager())
        return;
    const Window window = ManagedWindowOfTheProgram();
    Display* display = QtDisplay();
    if (window == 0 || display == nullptr)
        return;
    CWmStateWatch watch(window, "_NET_WM_STATE");
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = 0;  // take off
    request.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_DEMANDS_ATTENTION", False));
    request.xclient.data.l[3] = 1;  // from a program
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
    // The cap only keeps a window the manager does not frame from stopping the test.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (watch.Changes() == 0 && std::chrono::steady_clock::now() < end)
        QThread::msleep(20);
}

// True when upper, a child of the screen's root, lies above lower, another one.
bool ChildOfRootAbove(unsigned long upper, unsigned long lower)
{
    const std::vector<unsigned long> order = StackingOrder();
    const auto up = std::find(order.begin(), order.end(), upper);
    const auto down = std::find(order.begin(), order.end(), lower);
    return up != order.end() && down != order.end() && up > down;
}

}  // namespace

void Type(const QString& text)
{
    Display* display = QtDisplay();
    if (display == nullptr)
        return;
    CatchUpWithTheWindowManager();
    for (const QChar c : text)
        SendKey(display, c == QLatin1Char('\n') ? XK_Return : static_cast<KeySym>(c.unicode()));
}

void Click(const QWidget* widget, QPoint at)
{
    Display* display = QtDisplay();
    if (display == nullptr || widget == nullptr)
        return;
    const QWidget* top = widget->window();
    const QPoint inTop = widget->mapTo(top, at);
    const QPoint global = widget->mapToGlobal(at);
    const qreal ratio = top->devicePixelRatioF();
    XButtonEvent button{};
    button.display = display;
    button.window = WindowOf(top);
    button.root = DefaultRootWindow(display);
    button.subwindow = None;
    button.time = CurrentTime;
    button.x = static_cast<int>(inTop.x() * ratio);
    button.y = static_cast<int>(inTop.y() * ratio);
    button.x_root = static_cast<int>(global.x() * ratio);
    button.y_root = static_cast<int>(global.y() * ratio);
    button.button = Button1;
    button.same_screen = True;
    for (const int type : {ButtonPress, ButtonRelease}) {
        button.type = type;
        button.state = type == ButtonRelease ? Button1Mask : 0;
        XEvent event{};
        event.xbutton = button;
        // No mask: the event goes to the client that made the window, the program, which hears
        // the pointer through the input extension and selects no core button events.
        XSendEvent(display, button.window, False, NoEventMask, &event);
    }
    XFlush(display);
}

bool TypeReaches(const QWidget* window, const QString& text)
{
    QWindow* handle = window != nullptr ? window->window()->windowHandle() : nullptr;
    if (handle == nullptr)
        return false;
    struct SKeyNoter final : QObject {
        bool reached = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            reached = reached || event->type() == kQtKeyPress;
            return false;
        }
    } noter;
    handle->installEventFilter(&noter);
    Type(text);
    const bool reached = SettleUntil([&] { return noter.reached; }, 3000);
    handle->removeEventFilter(&noter);
    return reached;
}

unsigned long WindowOf(const QWidget* window)
{
    return window != nullptr ? static_cast<unsigned long>(window->window()->winId()) : 0;
}

unsigned long FocusWindow()
{
    Display* display = QtDisplay();
    if (display == nullptr)
        return 0;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus;
}

bool HasKeyboard(const QWidget* window)
{
    return window != nullptr && window->window()->internalWinId() != 0 && FocusWindow() == WindowOf(window);
}

std::vector<unsigned long> StackingOrder()
{
    Display* display = QtDisplay();
    if (display == nullptr)
        return {};
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<unsigned long> order;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
        order.assign(children, children + count);
        XFree(children);
    }
    return order;
}

void AskToClose(unsigned long window)
{
    Display* display = QtDisplay();
    if (display == nullptr)
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

bool StandsAbove(const QWidget* upper, const QWidget* lower)
{
    return ChildOfRootAbove(WindowOf(upper), WindowOf(lower));
}

unsigned long TopLevelOf(unsigned long window)
{
    Display* display = QtDisplay();
    if (display == nullptr || window <= PointerRoot)
        return 0;
    const Window screenRoot = DefaultRootWindow(display);
    Window current = window;
    while (current != screenRoot) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, current, &root, &parent, &children, &count) == 0)
            return 0;
        if (children != nullptr)
            XFree(children);
        if (parent == root)
            return current;
        current = parent;
    }
    return 0;
}

bool WindowStandsAbove(unsigned long upper, unsigned long lower)
{
    return ChildOfRootAbove(TopLevelOf(upper), TopLevelOf(lower));
}

void Iconify(unsigned long window)
{
    Display* display = QtDisplay();
    if (display == nullptr)
        return;
    XIconifyWindow(display, window, DefaultScreen(display));
    XFlush(display);
}

bool IsIconic(unsigned long window)
{
    Display* display = QtDisplay();
    if (display == nullptr)
        return false;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return true;
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    bool iconic = false;
    if (XGetWindowProperty(display, window, wmState, 0, 1, False, wmState, &type, &format, &items, &left, &data) ==
            Success &&
        data != nullptr) {
        iconic = format == 32 && items == 1 && *reinterpret_cast<const long*>(data) == IconicState;
    }
    if (data != nullptr)
        XFree(data);
    return iconic;
}

CWmStateWatch::CWmStateWatch(unsigned long window, const char* property)
    : m_display(XOpenDisplay(nullptr)), m_window(window)
{
    if (m_display == nullptr)
        return;
    m_atom = XInternAtom(m_display, property, False);
    XSelectInput(m_display, m_window, PropertyChangeMask);
    XSync(m_display, False);
}

CWmStateWatch::~CWmStateWatch()
{
    if (m_display != nullptr)
        XCloseDisplay(m_display);
}

int CWmStateWatch::Changes()
{
    if (m_display == nullptr)
        return 0;
    XSync(m_display, False);
    XEvent event{};
    while (XCheckTypedWindowEvent(m_display, m_window, PropertyNotify, &event) != 0)
        m_changes += event.xproperty.atom == m_atom ? 1 : 0;
    return m_changes;
}

bool WithAWindowManager()
{
    return std::getenv("CALVOX_WITH_WINDOW_MANAGER") != nullptr;
}

bool SettleUntil(const std::function<bool()>& condition, int capMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        if (Display* display = QtDisplay())
            XSync(display, False);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (condition())
            return true;
        if (elapsed.elapsed() > capMs)
            return false;
        QThread::msleep(10);
    }
}

}  // namespace xserver
