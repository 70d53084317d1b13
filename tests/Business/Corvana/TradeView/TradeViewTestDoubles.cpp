/*
 * Drives the trading view from outside and records what it does in return. The view clones a
 * registered prototype, and each clone and its window write into one shared log that outlives
 * them. The link worker's thread and the UI thread meet in one shared state under a mutex, which
 * the test holds too. The fixture builds object, frame and view in that order and takes the view
 * down first. Menu and mouse helpers send Qt events directly to the widgets.
 */
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"

#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/RelayPacket.h"
#include "Business/Corvana/TradeView/TradeViewMessages.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SChangeWndItemData.h"
#include "Platform/Wait.h"
#include "Platform/WindowMessages.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace tradeview_test {

CStubFrame::CStubFrame()
{
    (void)m_window.CreateWidgetWindow(nullptr);
    m_window.GetWidget()->resize(800, 600);
    m_window.GetWidget()->show();
}

CStubFrame::~CStubFrame()
{
    m_window.DestroyWindow();
}

CTestBusinessWnd::CTestBusinessWnd(std::shared_ptr<SBusinessLog> log, std::string name, bool prototype)
    : m_log(std::move(log)), m_name(std::move(name)), m_prototype(prototype)
{
}

CTestBusinessWnd::~CTestBusinessWnd()
{
    if (m_window != nullptr)
        m_window->DestroyWindow();
}

void* CTestBusinessWnd::QueryInterface(int id)
{
    // The pointer handed out is the interface's, so a caller may cast the void pointer back to
    // ITradeBusiWnd and to nothing else.
    return id == 5621 ? static_cast<ITradeBusiWnd*>(this) : nullptr;
}

ITradeBusiWnd* CTestBusinessWnd::NewInstance()
{
    // The count lives in the shared log, so numbers run on across prototypes that share one: the
    // first instance of "a" is "a#1", and a following one of "b" is "b#2".
    ++m_log->instances;
    const std::string name = m_name + "#" + std::to_string(m_log->instances);
    m_log->events.push_back("new " + name);
    return new CTestBusinessWnd(m_log, name, false);
}

BOOL CTestBusinessWnd::Create(IView* host)
{
    // Noted before failCreate is looked at, so a refused creation still leaves its event.
    m_log->events.push_back("create " + m_name);
    if (m_log->failCreate)
        return FALSE;
    m_window = std::make_unique<CWidgetWnd>();
    if (!m_window->CreateWidgetWindow(nullptr, CWnd::FromHandle(host->GetHwnd())))
        return FALSE;
    // The handlers hold the log and not this object, so they need nothing of an instance that
    // deletes itself in Close.
    const std::shared_ptr<SBusinessLog> log = m_log;
    if (log->fill)
        log->fill(m_window->GetWidget());
    m_window->OnMessage(WM_RECVPACKET_MESSAGE, [log](WPARAM, LPARAM l) -> LRESULT {
        const auto* packet = reinterpret_cast<const BYTE*>(l);
        // Copies the bytes, as the packet is only borrowed during the call. The length comes from
        // the test and not from the packet: relayBodyBytes must not exceed the real body, and 0
        // keeps the head alone.
        log->relayed.emplace_back(packet, packet + kRelayPacketHeadSize + log->relayBodyBytes);
        return 0;
    });
    m_window->OnMessage(WM_CHANGEWND_ITEMDATA, [log](WPARAM, LPARAM l) -> LRESULT {
        const auto* item = reinterpret_cast<const SChangeWndItemData*>(l);
        log->itemData.push_back(item->itemData);
        log->itemCodes.push_back(item->code);
        return 0;
    });
    m_window->OnMessage(WM_ACCOUNT_DISCONNECTED, [log](WPARAM w, LPARAM) -> LRESULT {
        log->disconnected.push_back(w);
        return 0;
    });
    m_window->OnMessage(WM_CLOSEMODELDLG, [log](WPARAM, LPARAM l) -> LRESULT {
        log->messages.push_back(WM_CLOSEMODELDLG);
        // The sender passes the address of an int flag and reads the refusal from it, not from the
        // result, which is 0 either way.
        if (log->keepDialog)
            *reinterpret_cast<int*>(l) = 0;
        return 0;
    });
    for (const UINT message : {WM_RELOGIN_MESSAGE, WM_ACCOUNT_SWITCH_BEFORE, WM_ACCOUNT_SWITCH_AFTER})
        m_window->OnMessage(message, [log, message](WPARAM, LPARAM) -> LRESULT {
            // Recorded before the callback runs, so onMessage already finds the message in the
            // list.
            log->messages.push_back(message);
            if (log->onMessage)
                log->onMessage(message);
            return 0;
        });
    return TRUE;
}

void CTestBusinessWnd::Close()
{
    m_log->events.push_back("close " + m_name);
    // A prototype belongs to whoever registered it, here the fixture's list, and deleting it would
    // free it twice. An instance is gone after this line, so its caller must not touch it again.
    if (!m_prototype)
        delete this;
}

BOOL CTestBusinessWnd::PreTranslateMessage(MSG* msg)
{
    m_log->events.push_back("key " + m_name + " " + std::to_string(msg->message));
    return FALSE;
}

CTestLinkWorker::~CTestLinkWorker()
{
    // The view has waited for the end already; this only collects the thread (a thread left
    // joinable would end the test program).
    if (m_thread.joinable()) {
        {
            std::lock_guard lock(m_shared->mutex);
            m_shared->stop = true;
        }
        m_shared->changed.notify_all();
        m_thread.join();
    }
}

bool CTestLinkWorker::Start()
{
    m_shared->calls.push_back("start");
    if (!m_startable)
        return false;
    // The thread captures the shared state by value and never the worker itself.
    m_thread = std::thread([shared = m_shared] {
        std::unique_lock lock(shared->mutex);
        shared->changed.wait(lock, [&] { return shared->stop || shared->sendTo != kNullHwnd; });
        // Taking the window out makes the send happen once. If stop and sendTo are both set, the
        // message still goes out before the thread ends.
        if (const HWND target = std::exchange(shared->sendTo, kNullHwnd); target != kNullHwnd) {
            // SendMessage blocks until the UI thread has handled the message, and that thread may
            // call RequestStop meanwhile, which takes this mutex. Keeping the lock here would
            // deadlock both.
            lock.unlock();
            shared->sending = true;
            (void)plat::SendMessage(target, kSendMessage, 0, 0);
            shared->sending = false;
            lock.lock();
            shared->changed.wait(lock, [&] { return shared->stop; });
        }
        // Set before the waiters are woken, so that a woken one finds HasEnded true.
        shared->threadEnded = true;
        lock.unlock();
        plat::WakeWaiters();
    });
    return true;
}

int CTestLinkWorker::State() const
{
    // Asked first, because a thread that has finished stays joinable until it is joined and would
    // otherwise count as running.
    if (m_shared->threadEnded)
        return kEnded;
    return m_thread.joinable() ? kRunning : 0;
}

void CTestLinkWorker::RequestStop()
{
    m_shared->calls.push_back("stop");
    {
        // Changing stop under the mutex keeps the thread from missing the wake-up between testing
        // its condition and going to sleep.
        std::lock_guard lock(m_shared->mutex);
        m_shared->stop = true;
    }
    m_shared->changed.notify_all();
}

bool CTestLinkWorker::HasEnded() const
{
    // A worker that never started counts as ended, so waiting for its end does not hang.
    return m_shared->threadEnded || !m_thread.joinable();
}

void CTestLinkWorker::QueuePacket(void* packet)
{
    m_shared->calls.push_back("packet");
    // The worker takes over the packet, which must therefore come from malloc.
    std::free(packet);
}

void TradeViewFixture::SetUp()
{
    CentralWithHost::SetUp();
    // A failed ASSERT in the base only returns from the base's function, so it has to be asked for
    // here.
    if (HasFatalFailure())
        return;
    frame = std::make_unique<CStubFrame>();
    // A local copy lets the factory capture the state itself and not the fixture; workers made
    // later share the same state.
    const auto shared = link;
    tradeView = new CTradeView(
        *object, [shared] { return std::make_unique<CTestLinkWorker>(shared); }, Profile());
    object->SetTradeView(tradeView);
    tradeView->SetOwnAnswerHandler([this](const TradeEventRecord& r) { ownAnswers.push_back(r); });
    ASSERT_EQ(tradeView->Create(frame.get(), 0), 1);
    Resize(800, 600);
}

void TradeViewFixture::TearDown()
{
    // The view goes while its frame and central object still exist. The prototypes go last,
    // because the object was given plain pointers to them.
    DestroyView();
    frame.reset();
    CentralWithHost::TearDown();
    prototypes.clear();
}

void TradeViewFixture::DestroyView()
{
    // The pointer is cleared first, so a test may destroy the view itself and TearDown then does
    // nothing.
    if (tradeView != nullptr)
        std::exchange(tradeView, nullptr)->Destroy();
}

void ChooseInNextPopup(const std::string& text, SPopupEntries& seen)
{
    // Must be called before the menu opens: the timer fires inside the menu's own event loop,
    // while the opening call is still blocked. The caller's seen has to live until then.
    QTimer::singleShot(0, [text, &seen] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        // "A>B" gives the head "A" and leaves "B" for the sub-menu. Without ">" cut is npos and
        // the head is the whole text.
        const std::size_t cut = text.find('>');
        const std::string head = text.substr(0, cut);
        auto press = [](QWidget* menu, int key) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(menu, &event);
        };
        QAction* chosen = nullptr;
        for (QAction* action : popup->actions()) {
            const std::string name = action->isSeparator() ? "-" : action->text().toStdString();
            seen.texts.push_back(action->menu() != nullptr ? name + ">" : name);
            seen.enabled.push_back(action->isEnabled());
            if (const QMenu* sub = action->menu())
                for (const QAction* entry : sub->actions()) {
                    seen.texts.push_back(name + ">" + entry->text().toStdString());
                    seen.enabled.push_back(entry->isEnabled());
                }
            if (name == head && !text.empty())
                chosen = action;
        }
        if (chosen == nullptr)
            return press(popup, text.empty() ? Qt::Key_Escape : Qt::Key_Return);
        popup->setActiveAction(chosen);
        QMenu* sub = chosen->menu();
        if (sub == nullptr || cut == std::string::npos)
            return press(popup, Qt::Key_Return);
        // The sub-menu must be open before one of its entries can be made active and take Return.
        press(popup, Qt::Key_Right);
        for (QAction* entry : sub->actions())
            if (entry->text().toStdString() == text.substr(cut + 1))
                sub->setActiveAction(entry);
        press(sub, Qt::Key_Return);
    });
}

void Mouse(QWidget* widget, MouseStep step, const QPoint& at)
{
    const QEvent::Type type = step == MouseStep::Press  ? QEvent::MouseButtonPress
                              : step == MouseStep::Move ? QEvent::MouseMove
                                                        : QEvent::MouseButtonRelease;
    // Qt names the button that changed apart from those still held: a move changes none but holds
    // the left one, and a release names the left one but holds none.
    const Qt::MouseButton button = step == MouseStep::Move ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = step == MouseStep::Release ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void TradeViewFixture::Resize(int width, int height)
{
    tradeView->MoveWindow(0, 0, width, height);
    plat::ProcessPendingMessages();
}

CTestBusinessWnd* TradeViewFixture::Register(const std::string& path, const std::shared_ptr<SBusinessLog>& log)
{
    prototypes.push_back(std::make_unique<CTestBusinessWnd>(log, path));
    object->BusinessWnds().Register(path.c_str(), prototypes.back().get());
    return prototypes.back().get();
}

void TradeViewFixture::LogInAccount(std::int64_t fundAccount, const char* password)
{
    object->LoginParam().SetPassword(password);
    AdoptLogin(channel, {central_test::AnswerRecord("1", "A100", fundAccount)});
    plat::ProcessPendingMessages();
    // Drops what the login itself sent, so a test counts its own requests from index 0.
    channel.sent.clear();
}

void TradeViewFixture::Answer(unsigned requestId, WORD functionCode, const std::vector<BYTE>& data, HWND window)
{
    central_test::DeliverEventTo(tradeView->GetHwnd(), window, KyvernEventAnswer, requestId, functionCode, data);
}

}  // namespace tradeview_test
