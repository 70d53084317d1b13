#include "Platform/Widgets/ModalKeeper.h"

#include "Platform/Widgets/WindowActivation.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace plat::detail {
namespace {

// Whether a window of the program is one the running modal window blocks: not the modal window,
// nor a window of its own (a pop-up list, a tip, a window it opened).
bool BlockedByModal(QWindow* window)
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (window == nullptr || modal == nullptr || modal->windowHandle() == nullptr)
        return false;
    while (window->parent() != nullptr)
        window = window->parent();
    // A window that asks to stay on top (the deal notice) is left above the modal one, as a window
    // manager leaves it; it takes no keyboard and keeps clear of the modal frames where it can.
    if (window->type() == Qt::Popup || window->type() == Qt::ToolTip ||
        window->flags().testFlag(Qt::WindowStaysOnTopHint))
        return false;
    for (const QWindow* w = window; w != nullptr; w = w->transientParent())
        if (w == modal->windowHandle())
            return false;
    return true;
}

QWindow* WindowWithId(WId id)
{
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->handle() != nullptr && window->winId() == id)
            return window;
    return nullptr;
}

// The windows on the screen of the server, bottom to top, when window lies directly on its
// screen's root (without a window manager, whose frame would hold it); empty otherwise.
std::vector<xcb_window_t> SiblingsOnTheRoot(xcb_connection_t* connection, xcb_window_t window)
{
    const auto query = [connection](xcb_window_t of) {
        return std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)>(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, of), nullptr), &std::free);
    };
    const auto own = query(window);
    if (own == nullptr || own->parent != own->root)
        return {};
    const auto root = query(own->root);
    if (root == nullptr)
        return {};
    const int count = xcb_query_tree_children_length(root.get());
    if (count <= 0)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(root.get());
    return {children, children + count};
}

// True when a shown window the modal one blocks stands above it on the server. With a window
// manager never: it stacks its frames, and keeps a dialog above its owner itself.
bool ModalCovered(const QWidget* modal)
{
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || modal->internalWinId() == 0)
        return false;
    const std::vector<xcb_window_t> order =
        SiblingsOnTheRoot(x11->connection(), static_cast<xcb_window_t>(modal->internalWinId()));
    bool aboveModal = false;
    for (const xcb_window_t id : order) {
        if (id == modal->internalWinId()) {
            aboveModal = true;
            continue;
        }
        if (!aboveModal)
            continue;
        QWindow* window = WindowWithId(id);
        if (window != nullptr && window->isVisible() && BlockedByModal(window))
            return true;
    }
    return false;
}

void BringModalForward()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible())
        return;
    QWidget* root = modal;
    while (root->parentWidget() != nullptr)
        root = root->parentWidget()->window();
    // The windows it belongs to, the modal one last; then the windows of its own above it.
    RaiseWithOwnedWindows(root);
    RaiseWithOwnedWindows(modal);
    modal->activateWindow();
}

// After the event that moved things has been handled: the program's own answer to it (a raise, an
// activation) must not have the last word.
void BringModalForwardLater()
{
    QMetaObject::invokeMethod(qApp, &BringModalForward, Qt::QueuedConnection);
}

// One look at the stacking for a burst of the server's notices (a raise of a window with its
// dialogs restacks each of them).
bool g_lookQueued = false;

void LookAtStackingLater()
{
    if (std::exchange(g_lookQueued, true))
        return;
    QMetaObject::invokeMethod(
        qApp,
        [] {
            g_lookQueued = false;
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != nullptr && modal->isVisible() && ModalCovered(modal))
                BringModalForward();
        },
        Qt::QueuedConnection);
}

// A modal window the window manager minimised (its frame's button, a key of its own): restored
// and brought forward once the change has been handled. Minimised alone it would leave the
// windows it blocks waiting for an answer nobody can see to give.
void RestoreModalLater(QWidget* window)
{
    QMetaObject::invokeMethod(
        qApp,
        [window = QPointer<QWidget>(window)] {
            if (window == nullptr || !window->isVisible() || !window->isModal() || !window->isMinimized())
                return;
            window->showNormal();
            BringModalForward();
        },
        Qt::QueuedConnection);
}

class CModalKeeper final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit CModalKeeper(QObject* application) : QObject(application)
    {
        qApp->installNativeEventFilter(this);
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [](QWindow* window) {
            if (BlockedByModal(window))
                BringModalForwardLater();
        });
    }
    CModalKeeper(const CModalKeeper&) = delete;
    CModalKeeper& operator=(const CModalKeeper&) = delete;
    ~CModalKeeper() override
    {
        // Gone with the application, whose filters go with it.
        if (qApp != nullptr)
            qApp->removeNativeEventFilter(this);
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Only the running modal window's events are looked at, told by its address alone: the
        // events other threads post to the platform's dispatchers reach this filter before their
        // receiver has taken them over, and objects on their way out pass it too. So the event
        // itself is read only once its receiver is known to be the modal window: reading the kind
        // of an event another thread has just posted would race with the thread that wrote it.
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || object != modal || event->type() != QEvent::WindowStateChange)
            return false;
        if (modal->isVisible() && modal->isMinimized())
            RestoreModalLater(modal);
        return false;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || message == nullptr || QApplication::activeModalWidget() == nullptr)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // An event the server sent, or one another client sent (the top bit), alike.
        switch (event->response_type & 0x7F) {
        case XCB_BUTTON_PRESS: {
            const auto* press = static_cast<const xcb_button_press_event_t*>(message);
            if (BlockedByModal(WindowWithId(press->event)))
                BringModalForwardLater();
            break;
        }
        // A window of the program mapped (the modal one among them) or restacked: the modal
        // window may lie under a window it blocks.
        case XCB_MAP_NOTIFY:
            if (WindowWithId(static_cast<const xcb_map_notify_event_t*>(message)->window) != nullptr)
                LookAtStackingLater();
            break;
        case XCB_CONFIGURE_NOTIFY:
            if (WindowWithId(static_cast<const xcb_configure_notify_event_t*>(message)->window) != nullptr)
                LookAtStackingLater();
            break;
        default: break;
        }
        return false;
    }
};

}  // namespace

void KeepModalWindowsOnTop()
{
    static QPointer<CModalKeeper> keeper;
    if (keeper == nullptr && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
        keeper = new CModalKeeper(QCoreApplication::instance());
}

}  // namespace plat::detail
