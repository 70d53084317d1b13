/*
 * Exercises registered message ids and the posting and sending of messages between threads, using
 * windows that exist only to receive them. The test thread creates most of the windows, so a
 * worker's messages to them are handled only while that thread pumps, which it does through Wait.
 * RecordingWnd keeps what each handler received and on which thread, and the tests compare that
 * with what was posted or sent. The remaining tests cover handles whose window is gone and names
 * the receiver has no handler for.
 */
#include "Platform/WindowMessages.h"
#include "Platform/CWnd.h"
#include "Platform/Wait.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// A message window that records what reaches it.
class RecordingWnd : public CWnd {
public:
    struct Seen {
        UINT message;
        WPARAM wParam;
        std::thread::id thread;
    };
    explicit RecordingWnd(std::vector<UINT> messages)
    {
        // EXPECT, not ASSERT: gtest's fatal assertions return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(CreateMessageWindow());
        for (UINT m : messages)
            OnMessage(m, [this, m](WPARAM w, LPARAM l) {
                seen.push_back({m, w, std::this_thread::get_id()});
                // The sum shows the sender that both arguments arrived and that the handler's
                // result travelled back.
                return static_cast<LRESULT>(w) + l;
            });
    }
    // Has no lock: handlers fill it on the window's thread, and a worker may read it only once its
    // send has returned.
    std::vector<Seen> seen;
};

// Pumps this thread's messages until the condition holds. Any outcome but Done gives false, so a
// lost message fails the test instead of hanging it.
bool Wait(const std::function<bool()>& condition)
{
    return plat::PumpUntil(condition, 10'000) == plat::WaitOutcome::Done;
}

TEST(RegisteredMessages, SameNameSameIdAnyCase)
{
    const UINT a = plat::RegisterWindowMessage("WM_TEST_SAME_NAME");
    EXPECT_GE(a, kFirstRegisteredMessage);
    EXPECT_LE(a, kLastRegisteredMessage);
    EXPECT_EQ(a, plat::RegisterWindowMessage("WM_TEST_SAME_NAME"));
    EXPECT_EQ(a, plat::RegisterWindowMessage("wm_test_same_name"));
    EXPECT_NE(a, plat::RegisterWindowMessage("WM_TEST_OTHER_NAME"));
    // Lookup ignores case, but the name given back keeps the spelling of the first registration.
    EXPECT_EQ(plat::RegisteredMessageName(a), "WM_TEST_SAME_NAME");
    EXPECT_EQ(plat::RegisterWindowMessage(""), 0u);
    EXPECT_EQ(plat::RegisterWindowMessage(nullptr), 0u);
}

TEST(RegisteredMessages, OneIdAcrossLibrariesLoadedAtRunTime)
{
    // RTLD_LOCAL keeps each library's symbols from the one loaded after it, so equal ids cannot
    // come from B binding to A's exported symbols.
    void* a = dlopen(CALVOX_FIXTURE_DIR "libMessageLibA.so", RTLD_NOW | RTLD_LOCAL);
    void* b = dlopen(CALVOX_FIXTURE_DIR "libMessageLibB.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(a, nullptr) << dlerror();
    ASSERT_NE(b, nullptr) << dlerror();
    using AtLoad = UINT (*)();
    using Register = UINT (*)(const char*);
    auto aAtLoad = reinterpret_cast<AtLoad>(dlsym(a, "MessageLibIdAtLoad"));
    auto bAtLoad = reinterpret_cast<AtLoad>(dlsym(b, "MessageLibIdAtLoad"));
    auto aRegister = reinterpret_cast<Register>(dlsym(a, "MessageLibRegister"));
    auto bRegister = reinterpret_cast<Register>(dlsym(b, "MessageLibRegister"));
    ASSERT_TRUE(aAtLoad && bAtLoad && aRegister && bRegister);

    // Each library registered one name at load; the other library and the program see it too.
    EXPECT_EQ(aAtLoad(), bRegister("WM_FIXTURE_A_FIRST"));
    EXPECT_EQ(bAtLoad(), aRegister("WM_FIXTURE_B_FIRST"));
    EXPECT_EQ(aAtLoad(), plat::RegisterWindowMessage("WM_FIXTURE_A_FIRST"));
    EXPECT_EQ(aRegister("WM_KYVERN_EVENT"), bRegister("WM_KYVERN_EVENT"));
    EXPECT_NE(aAtLoad(), bAtLoad());
    // Closed only after the last call, since the function pointers above point into the libraries.
    dlclose(b);
    dlclose(a);
}

TEST(PostMessage, FromWorkerArrivesOnUiThreadInOrder)
{
    const UINT msg = plat::RegisterWindowMessage("WM_TEST_POST_ORDER");
    RecordingWnd wnd({msg});
    const HWND hwnd = wnd.GetSafeHwnd();
    std::thread worker([hwnd, msg] {
        for (WPARAM i = 0; i < 100; ++i)
            EXPECT_TRUE(plat::PostMessage(hwnd, msg, i, 0));
    });
    // Joining before pumping works because a post only queues; all 100 messages are waiting when
    // Wait starts.
    worker.join();
    ASSERT_TRUE(Wait([&] { return wnd.seen.size() == 100; }));
    for (std::size_t i = 0; i < wnd.seen.size(); ++i) {
        EXPECT_EQ(wnd.seen[i].wParam, i);
        EXPECT_EQ(wnd.seen[i].thread, std::this_thread::get_id());
    }
}

TEST(SendMessage, FromWorkerBlocksUntilTheWindowThreadHandledIt)
{
    const UINT msg = plat::RegisterWindowMessage("WM_TEST_SEND_BLOCKS");
    RecordingWnd wnd({msg});
    const HWND hwnd = wnd.GetSafeHwnd();
    std::atomic<bool> returned{false};
    std::atomic<std::size_t> seenWhenReturned{0};
    std::atomic<LRESULT> result{0};
    std::thread worker([&] {
        result = plat::SendMessage(hwnd, msg, 40, 2);
        seenWhenReturned = wnd.seen.size();
        returned = true;
        plat::WakeWaiters();
    });
    // Must come before the join: the worker stays blocked in its send until this thread pumps, so
    // joining first would hang both.
    ASSERT_TRUE(Wait([&] { return returned.load(); }));
    worker.join();
    EXPECT_EQ(result.load(), 42);
    EXPECT_EQ(seenWhenReturned.load(), 1u);  // handled before the send returned
    EXPECT_EQ(wnd.seen[0].thread, std::this_thread::get_id());
}

TEST(SendMessage, TwoThreadsSendingToEachOtherDoNotDeadlock)
{
    const UINT ping = plat::RegisterWindowMessage("WM_TEST_PING");
    const UINT pong = plat::RegisterWindowMessage("WM_TEST_PONG");
    CWnd uiWnd;
    ASSERT_TRUE(uiWnd.CreateMessageWindow());
    std::atomic<HWND> workerHwnd{kNullHwnd};
    // The UI window answers a ping by sending a pong back to the worker's window, while the
    // worker is still blocked in its own send.
    uiWnd.OnMessage(ping, [&](WPARAM w, LPARAM) { return plat::SendMessage(workerHwnd.load(), pong, w, 0) + 1; });
    std::atomic<LRESULT> result{0};
    std::atomic<bool> done{false};
    const HWND uiHwnd = uiWnd.GetSafeHwnd();
    std::thread worker([&] {
        CWnd own;
        own.CreateMessageWindow();
        own.OnMessage(pong, [](WPARAM w, LPARAM) { return static_cast<LRESULT>(w) * 10; });
        // Stored before the ping goes out, so the UI handler finds a real window to send the pong
        // to.
        workerHwnd = own.GetSafeHwnd();
        result = plat::SendMessage(uiHwnd, ping, 5, 0);
        done = true;
        plat::WakeWaiters();
    });
    ASSERT_TRUE(Wait([&] { return done.load(); }));
    worker.join();
    // The pong handler gives 5 * 10 = 50 and the ping handler adds 1.
    EXPECT_EQ(result.load(), 51);
}

TEST(StaleWindow, MessagesToADestroyedWindowAreDropped)
{
    const UINT msg = plat::RegisterWindowMessage("WM_TEST_STALE");
    int handled = 0;
    HWND hwnd{};
    {
        CWnd wnd;
        wnd.CreateMessageWindow();
        wnd.OnMessage(msg, [&](WPARAM, LPARAM) { return ++handled; });
        hwnd = wnd.GetSafeHwnd();
        EXPECT_TRUE(plat::IsWindow(hwnd));
        EXPECT_TRUE(plat::PostMessage(hwnd, msg));  // queued, then the window goes
        wnd.DestroyWindow();
        EXPECT_FALSE(plat::IsWindow(hwnd));
        EXPECT_FALSE(plat::PostMessage(hwnd, msg));
        // The handler would have returned at least 1, so 0 also shows that it did not run.
        EXPECT_EQ(plat::SendMessage(hwnd, msg), 0);
    }
    // This thread sits in join without pumping, so the send must return by itself.
    std::thread worker([hwnd, msg] { EXPECT_EQ(plat::SendMessage(hwnd, msg), 0); });
    worker.join();
    // Gives the message queued before the destruction its chance to be delivered; without this,
    // the zero count would prove nothing about it.
    plat::ProcessPendingMessages();
    EXPECT_EQ(handled, 0);
    EXPECT_FALSE(plat::IsWindow(kNullHwnd));

    // A new window never gets the old handle back.
    CWnd next;
    next.CreateMessageWindow();
    EXPECT_NE(next.GetSafeHwnd(), hwnd);
}

TEST(RegisteredMessages, ANameTheReceiverDoesNotHandleReachesNoHandler)
{
    const UINT handled = plat::RegisterWindowMessage("WM_TEST_HANDLED");
    const UINT other = plat::RegisterWindowMessage("WM_TEST_NOT_HANDLED_HERE");
    RecordingWnd wnd({handled});
    // The handler would answer 7 + 0 = 7, so 0 means that no handler took the message.
    EXPECT_EQ(wnd.SendMessage(other, 7, 0), 0);
    EXPECT_TRUE(wnd.seen.empty());
    EXPECT_EQ(wnd.SendMessage(handled, 7, 0), 7);
}

}  // namespace
