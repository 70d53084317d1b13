#include "Platform/Widgets/ModalKeeper.h"

#include "Platform/Widgets/WindowActivation.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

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
    if (window->type() == Qt::Popup || window->type() == Qt::ToolTip)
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

void BringModalForward()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible())
        return;
    QWidget* root = modal;
    while (root->parentWidget() != nullptr)
        root = root->parentWidget()->window();
    RaiseWithOwnedWindows(root);
    modal->raise();
    modal->activateWindow();
}

// After the event that moved things has been handled: the program's own answer to it (a raise, an
// activation) must not have the last word.
void BringModalForwardLater()
{
    QMetaObject::invokeMethod(qApp, &BringModalForward, Qt::QueuedConnection);
}

class CModalKeeper final : public QAbstractNativeEventFilter {
public:
    CModalKeeper()
    {
        qApp->installNativeEventFilter(this);
        m_focus = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* window) {
            if (BlockedByModal(window))
                BringModalForwardLater();
        });
    }
    CModalKeeper(const CModalKeeper&) = delete;
    CModalKeeper& operator=(const CModalKeeper&) = delete;
    ~CModalKeeper() override
    {
        QObject::disconnect(m_focus);
        if (qApp != nullptr)
            qApp->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || message == nullptr)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // A press the server sent, or one another client sent (the top bit), is a press.
        if ((event->response_type & 0x7F) != XCB_BUTTON_PRESS)
            return false;
        const auto* press = static_cast<const xcb_button_press_event_t*>(message);
        if (BlockedByModal(WindowWithId(press->event)))
            BringModalForwardLater();
        return false;
    }

private:
    QMetaObject::Connection m_focus;
};

// One keeper while any scope lives (modal boxes and dialogs nest).
int g_depth = 0;
CModalKeeper* g_keeper = nullptr;

}  // namespace

CModalKeeperScope::CModalKeeperScope()
{
    if (g_depth++ == 0 && qApp != nullptr)
        g_keeper = new CModalKeeper;
}

CModalKeeperScope::~CModalKeeperScope()
{
    if (--g_depth == 0) {
        delete g_keeper;
        g_keeper = nullptr;
    }
}

}  // namespace plat::detail
