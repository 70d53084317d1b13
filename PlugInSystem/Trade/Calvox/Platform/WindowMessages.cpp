/*
 * Routes messages to windows by handle. WindowRegistry resolves the handle to the dispatcher of
 * the window's thread; a post goes into that dispatcher's queue, while a send is delivered
 * directly on the same thread or queued there and waited for. Registered message ids come from a
 * separate table with its own mutex.
 */
#include "Platform/WindowMessages.h"

#include "Platform/PostedRecord.h"
#include "Platform/ThreadDispatcher.h"
#include "Platform/WindowRegistry.h"

#include <QCoreApplication>

#include <cctype>
#include <mutex>
#include <string>
#include <unordered_map>

namespace plat {
namespace {

// Registered names compare without regard to case, as on Win32.
std::string Folded(const char* name)
{
    std::string key(name);
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

struct MessageNames {
    std::mutex mutex;
    std::unordered_map<std::string, UINT> ids;
    std::unordered_map<UINT, std::string> names;
    UINT next = kFirstRegisteredMessage;
};

MessageNames& Names()
{
    static MessageNames* names = new MessageNames;  // registered at static initialisation of every unit
    return *names;
}

}  // namespace

UINT RegisterWindowMessage(const char* name)
{
    if (name == nullptr || *name == '\0')
        return 0;
    MessageNames& names = Names();
    std::lock_guard lock(names.mutex);
    // Looks up and reserves in one step: a known name keeps its id and next stays put. The first
    // name gets 0xC000, the second 0xC001, and "Foo" after "FOO" gets the id of "FOO".
    auto [it, added] = names.ids.try_emplace(Folded(name), names.next);
    if (added) {
        // Once the range is used up, the entry just added must go again, or a repeat of the name
        // would return an id above 0xFFFF.
        if (names.next > kLastRegisteredMessage) {
            names.ids.erase(it);
            return 0;
        }
        names.names.emplace(names.next, name);
        ++names.next;
    }
    return it->second;
}

std::string RegisteredMessageName(UINT id)
{
    MessageNames& names = Names();
    std::lock_guard lock(names.mutex);
    auto it = names.names.find(id);
    return it == names.names.end() ? std::string() : it->second;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return detail::WindowRegistry::Instance().WithDispatcherOf(
               hwnd, [&](detail::ThreadDispatcher& d) { d.Post(hwnd, message, wParam, lParam); })
               ? TRUE
               : FALSE;
}

BOOL PostMessageWithRecord(HWND hwnd, UINT message, WPARAM wParam, std::shared_ptr<const void> record)
{
    // The address is taken before record is moved into the post, which carries the ownership along
    // with the message.
    const auto lParam = reinterpret_cast<LPARAM>(record.get());
    return detail::WindowRegistry::Instance().WithDispatcherOf(
               hwnd, [&](detail::ThreadDispatcher& d) { d.Post(hwnd, message, wParam, lParam, std::move(record)); })
               ? TRUE
               : FALSE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    detail::ThreadDispatcher& self = detail::ThreadDispatcher::Current();
    std::shared_ptr<detail::PendingSend> send;
    bool local = false;
    // Under the registry lock this only picks the route and queues. Delivery and waiting follow
    // after its release, because a window procedure that adds or removes a window needs the lock
    // exclusively.
    const bool live = detail::WindowRegistry::Instance().WithDispatcherOf(hwnd, [&](detail::ThreadDispatcher& d) {
        if (&d == &self) {
            local = true;
            return;
        }
        send = std::make_shared<detail::PendingSend>();
        send->hwnd = hwnd;
        send->message = message;
        send->wParam = wParam;
        send->lParam = lParam;
        send->sender = &self;
        d.QueueSend(send);
    });
    if (!live)
        return 0;
    if (local)
        return detail::ThreadDispatcher::Deliver(hwnd, message, wParam, lParam);
    self.WaitForSend(send);
    return send->result;
}

bool IsWindow(HWND hwnd)
{
    return hwnd != kNullHwnd && detail::WindowRegistry::Instance().Contains(hwnd);
}

std::vector<HWND> TopLevelWindows()
{
    return detail::WindowRegistry::Instance().TopLevelOfThisThread();
}

void ProcessPendingMessages()
{
    detail::ThreadDispatcher& self = detail::ThreadDispatcher::Current();
    self.ProcessSends();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void PostQuitMessage(int exitCode)
{
    // Queued, so the exit happens from the event loop and not inside the caller.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
}

}  // namespace plat
