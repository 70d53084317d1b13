#pragma once

// The central plug-in as the program runs it against the trading-server peer on loopback, for
// the benches that measure a whole flow: a program folder with the built channel library and
// the demo deployment, the peer with the demo fixtures (and what a bench adds to them), a host
// whose frame makes the object's views, and a session logged in with the demo account.
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Common/Interfaces/IKyvernHelper.h"
#include "Common/Interfaces/IView.h"
#include "CountingWindow.h"
#include "Host/CMainFrameStubs.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "Services/Settings/CSettings.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "support/StubMainApp.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The folder of the running bench program.
[[nodiscard]] std::string BenchFolder();

// The host's frame: a window nobody sees, in which the views are made.
class CFrame final : public CMainFrameStubs {
public:
    CFrame() { (void)m_window.CreateWidgetWindow(nullptr); }
    ~CFrame() { m_window.DestroyWindow(); }
    void* QueryInterface(int) override { return nullptr; }
    HWND GetHwnd() override { return m_window.GetSafeHwnd(); }
    void SetTitle(std::string) override {}

private:
    CWidgetWnd m_window;
};

class CHost final : public StubMainApp {
public:
    std::string appDir;
    int bridge = 0;
    void GetAppDir(char* buf, int max) override;
    BOOL FindPluginInterface(int id, void** out) override;
    // As the host's frame does: the view makes its window (the reply window of the object's
    // requests) in the frame. A view left without one would have every answer dropped.
    IMainFrame* AddView(IView* view, int param) override;
    // As the frame does when it goes, before the plug-ins are released.
    void DestroyViews();

private:
    CFrame m_frame;
    std::vector<IView*> m_views;
};

class CEnvironment {
    // The program folder, removed when the environment goes: declared first, so that it goes
    // after every member that writes into it (the settings write Login.dat as they go).
    struct SProgramFolder {
        std::filesystem::path path;
        SProgramFolder();
        ~SProgramFolder();
        SProgramFolder(const SProgramFolder&) = delete;
        SProgramFolder& operator=(const SProgramFolder&) = delete;
    } m_program;

public:
    // configure: what the bench adds to the peer's demo fixtures and options.
    explicit CEnvironment(const std::function<void(peers::trading::STradingServerPeerOptions&)>& configure);
    ~CEnvironment();
    CEnvironment(const CEnvironment&) = delete;
    CEnvironment& operator=(const CEnvironment&) = delete;

    // A channel of object logged in with the demo account; null when the login failed.
    IKyvernHelper* LogIn(CCorvanaObject& object, HWND eventWindow, bool adopt);

    bool ok = false;
    CHost host;
    CSettings settings;
    std::unique_ptr<peers::trading::CTradingServerPeer> peer;
};

// A fresh object, initialised, with the demo account logged in.
struct SSession {
    explicit SSession(CEnvironment& environment);
    ~SSession();
    SSession(const SSession&) = delete;
    SSession& operator=(const SSession&) = delete;

    CEnvironment& env;
    CCorvanaObject* object;
    bool ok = false;
};

// A second object whose channel is logged in with the demo account but taken into no session,
// its events going to a counting window: the bare round trips a bench compares with. channel
// is null when the login failed.
class CBareChannel {
public:
    explicit CBareChannel(CEnvironment& env);
    ~CBareChannel();
    CBareChannel(const CBareChannel&) = delete;
    CBareChannel& operator=(const CBareChannel&) = delete;

    CCountingWindow window;
    IKyvernHelper* channel = nullptr;

private:
    CCorvanaObject* m_object;
};

// A bare channel logged in for a benchmark; null, with the benchmark marked as skipped, when the
// environment has no peer or the login failed.
[[nodiscard]] inline std::unique_ptr<CBareChannel> BareChannelOrSkip(benchmark::State& state, CEnvironment& env)
{
    if (!env.ok) {
        state.SkipWithError("no peer");
        return nullptr;
    }
    auto bare = std::make_unique<CBareChannel>(env);
    if (bare->channel == nullptr) {
        state.SkipWithError("the login failed");
        return nullptr;
    }
    return bare;
}
