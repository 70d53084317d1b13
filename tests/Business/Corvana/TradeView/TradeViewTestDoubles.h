#pragma once

// Stand-ins for what the trading view meets: the host's frame, business windows made from a
// prototype (each instance a real child window of the view that keeps what it was sent), a
// market-data link worker with a real thread, and a central object with a trading view in a
// shown frame.
#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/TradeView/IZeltLinkWorker.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Host/CMainFrameStubs.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "support/ScriptedPresenter.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CTradeView;
class QPoint;
class QWidget;

namespace tradeview_test {

// The host's frame: a shown top-level window.
class CStubFrame final : public CMainFrameStubs {
public:
    CStubFrame();
    ~CStubFrame();
    void* QueryInterface(int) override { return nullptr; }
    HWND GetHwnd() override { return m_window.GetSafeHwnd(); }
    void SetTitle(std::string) override {}

private:
    CWidgetWnd m_window;
};

// What every instance of one prototype did, in order ("create 1", "close 1", ...), and what
// its windows were sent.
struct SBusinessLog {
    std::vector<std::string> events;
    int instances = 0;
    bool failCreate = false;
    std::vector<std::vector<BYTE>> relayed;  // head + relayBodyBytes of each relay packet
    std::size_t relayBodyBytes = 0;
    std::vector<int> itemData;
    std::vector<std::string> itemCodes;   // the security code of each item, empty for none
    std::vector<UINT> messages;           // every other message id the windows received
    std::vector<WPARAM> disconnected;     // the account halves of each lost channel
    bool keepDialog = false;              // refuses a lock ("WM_CLOSEMODELDLG" clears the flag)
    std::function<void(UINT)> onMessage;  // called with each of messages as it comes
    std::function<void(QWidget*)> fill;   // makes the controls of each window created
};

// A prototype; its instances create a child window of the view and delete themselves on Close.
class CTestBusinessWnd final : public ITradeBusiWnd {
public:
    CTestBusinessWnd(std::shared_ptr<SBusinessLog> log, std::string name, bool prototype = true);
    ~CTestBusinessWnd();
    void* QueryInterface(int id) override;
    BOOL Create(IView* host) override;
    void Close() override;
    HWND GetHwnd() override { return m_window != nullptr ? m_window->GetSafeHwnd() : kNullHwnd; }
    void Refresh() override { m_log->events.push_back("refresh " + m_name); }
    ITradeBusiWnd* NewInstance() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void Reserved7(void*, void*) override {}

    std::shared_ptr<SBusinessLog> m_log;

private:
    std::string m_name;
    bool m_prototype;
    std::unique_ptr<CWidgetWnd> m_window;
};

// A link worker whose thread runs until the shared stop state is set; told a window, it first
// sends that window kSendMessage from its thread, as the link hands packets to the UI thread.
class CTestLinkWorker final : public IZeltLinkWorker {
public:
    static constexpr UINT kSendMessage = WM_USER + 77;
    struct SShared {
        std::mutex mutex;
        std::condition_variable changed;
        bool stop = false;        // the stop state the view and the thread share
        HWND sendTo = kNullHwnd;  // guarded by mutex
        std::atomic<bool> sending{false};
        std::atomic<bool> threadEnded{false};
        std::atomic<int> fundLow{0};
        std::vector<std::string> calls;  // UI thread only
    };
    explicit CTestLinkWorker(std::shared_ptr<SShared> shared, bool startable = true)
        : m_shared(std::move(shared)), m_startable(startable)
    {
    }
    ~CTestLinkWorker() override;
    bool Start() override;
    int State() const override;
    void RequestStop() override;
    bool HasEnded() const override;
    void SetFundId(DWORD low, DWORD) override { m_shared->fundLow = static_cast<int>(low); }
    void QueuePacket(void* packet) override;
    void SetCopyDataWindow(HWND) override {}
    bool SetAddress(const std::string& host, int port) override
    {
        m_shared->calls.push_back("address " + host + ":" + std::to_string(port));
        return true;
    }

private:
    std::shared_ptr<SShared> m_shared;
    bool m_startable;
    std::thread m_thread;
};

// A central object with a trading view created in a shown 800 × 600 frame, its profile in the
// test's folder; message boxes are scripted. TearDown destroys a view the test left alive.
// The left button as the user uses it on widget, at a point of its own: a press, a move with
// the button held, or a release.
enum class MouseStep { Press, Move, Release };
void Mouse(QWidget* widget, MouseStep step, const QPoint& at);

// The entries of the next pop-up menu, as shown: their texts ("-" for a separator) and states;
// a sub-menu's entry as its text and ">", followed by its entries as "text>entry".
struct SPopupEntries {
    std::vector<std::string> texts;
    std::vector<bool> enabled;
};
// Once the next pop-up menu is open, notes its entries into seen and takes the entry with
// text, "sub-menu>entry" opening the sub-menu with the keyboard first (an empty text dismisses
// the menu with Escape).
void ChooseInNextPopup(const std::string& text, SPopupEntries& seen);

class TradeViewFixture : public central_test::CentralWithHost {
protected:
    void SetUp() override;
    void TearDown() override;

    // The view's window size (it fills the frame's client area in the program).
    void Resize(int width, int height);
    [[nodiscard]] std::string Profile() const { return temp.File("win.ini"); }
    // Registers a prototype under a full menu path.
    CTestBusinessWnd* Register(const std::string& path, const std::shared_ptr<SBusinessLog>& log);
    // A logged-in account on the recording channel, current, after the view's reactions to it
    // (the title bar's switch, the new-issue wins request, which is forgotten).
    void LogInAccount(std::int64_t fundAccount, const char* password = "123456");
    // Delivers an answer record as the channel does.
    void Answer(unsigned requestId, WORD functionCode, const std::vector<BYTE>& data, HWND window);
    void DestroyView();

    ScriptedPresenter presenter;
    std::shared_ptr<CTestLinkWorker::SShared> link = std::make_shared<CTestLinkWorker::SShared>();
    std::unique_ptr<CStubFrame> frame;
    CTradeView* tradeView = nullptr;
    std::vector<std::unique_ptr<CTestBusinessWnd>> prototypes;
    std::vector<TradeEventRecord> ownAnswers;
};

}  // namespace tradeview_test
