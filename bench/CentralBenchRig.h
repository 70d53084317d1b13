#pragma once

// The central plug-in's benches against the trading-server peer share this rig: a program
// folder with the channel library and the demo deployment, the peer with the demo fixtures
// (each bench adjusts them) on loopback, a host whose frame makes the views, and the demo
// account's login over a real channel.
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Common/Interfaces/IKyvernHelper.h"
#include "Common/Interfaces/IView.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "CountingWindow.h"
#include "Host/CMainFrameStubs.h"
#include "Platform/Folders.h"
#include "Platform/Wait.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "Services/Settings/CSettings.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "peers/TradingServer/TradingPeerDeployment.h"
#include "support/StubMainApp.h"

#include <QTimer>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace central_bench {

namespace fs = std::filesystem;

inline std::string BenchFolder()
{
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    return n > 0 ? fs::path(std::string(self, static_cast<std::size_t>(n))).parent_path().string() + "/" : "";
}

// The host's frame: a window nobody sees, in which the views are made.
class CBenchFrame final : public CMainFrameStubs {
public:
    CBenchFrame() { (void)m_window.CreateWidgetWindow(nullptr); }
    ~CBenchFrame() { m_window.DestroyWindow(); }
    void* QueryInterface(int) override { return nullptr; }
    HWND GetHwnd() override { return m_window.GetSafeHwnd(); }
    void SetTitle(std::string) override {}

private:
    CWidgetWnd m_window;
};

class CBenchHost final : public StubMainApp {
public:
    std::string appDir;
    int bridge = 0;
    void GetAppDir(char* buf, int max) override
    {
        std::snprintf(buf, static_cast<std::size_t>(max), "%s", appDir.c_str());
    }
    BOOL FindPluginInterface(int id, void** out) override
    {
        if (id != InterfaceId::kTrade2ZeltClientManager2Alt)
            return FALSE;
        *out = &bridge;
        return TRUE;
    }
    // As the host's frame does: the view makes its window (the reply window of every request
    // of the download) in the frame. A view left without one would have every answer dropped.
    IMainFrame* AddView(IView* view, int param) override
    {
        if (view == nullptr)
            return nullptr;
        m_views.push_back(view);
        (void)view->Create(&m_frame, param);
        return &m_frame;
    }
    // As the frame does when it goes, before the plug-ins are released.
    void DestroyViews()
    {
        for (IView* view : std::exchange(m_views, {}))
            view->Destroy();
    }

private:
    CBenchFrame m_frame;
    std::vector<IView*> m_views;
};

// The program folder with the channel library and the demo deployment, and the peer with the
// demo fixtures.
class CBenchEnvironment {
public:
    // adjust: what the bench changes in the demo fixtures before the peer starts.
    explicit CBenchEnvironment(const std::function<void(peers::trading::SPeerFixtures&)>& adjust)
    {
        m_program = fs::temp_directory_path() / ("calvox-central-bench-" + std::to_string(::getpid()));
        fs::create_directories(m_program / "Settings");
        fs::create_directories(m_program / "app");
        fs::copy_file(CALVOX_SOURCE_DIR "deploy/Settings/Deployment.ini", m_program / "Settings/Deployment.ini");
        fs::create_symlink(fs::path(BenchFolder()) / "../bin/Kyvern.so", m_program / "Kyvern.so");
        plat::SetProgramFolder(m_program.string() + "/");
        plat::SetUserFolders((m_program / "config/").string(), (m_program / "data/").string(),
                             (m_program / "run/").string());
        host.appDir = (m_program / "app/").string();

        peers::trading::STradingServerPeerOptions options;
        std::string error;
        ok = peers::trading::LoadPeerDeployment((m_program / "Settings/Deployment.ini").string(), options, error);
        auto fixtures =
            peers::trading::LoadPeerFixtures(CALVOX_SOURCE_DIR "tests/peers/TradingServer/fixtures/demo", error);
        ok = ok && fixtures.has_value();
        if (!ok) {
            std::fprintf(stderr, "bench: %s\n", error.c_str());
            return;
        }
        options.fixtures = std::move(*fixtures);
        if (adjust)
            adjust(options.fixtures);
        options.keepReceived = false;
        peer = std::make_unique<peers::trading::CTradingServerPeer>(std::move(options));
        ok = peer->Start(error);
        if (!ok)
            std::fprintf(stderr, "bench: %s\n", error.c_str());
        peer->SetObserver([] { plat::WakeWaiters(); });
    }

    ~CBenchEnvironment()
    {
        if (peer)
            peer->Stop();
        plat::SetProgramFolder("");
        plat::SetUserFolders("", "", "");
        std::error_code ec;
        fs::remove_all(m_program, ec);
    }

    // A channel of object logged in with the demo account; null when the login failed.
    IKyvernHelper* LogIn(CCorvanaObject& object, HWND eventWindow, bool adopt)
    {
        IKyvernHelper* channel = object.CreateChannel();
        if (channel == nullptr)
            return nullptr;
        channel->SetServer("127.0.0.1", peer->Port(), nullptr);
        const BYTE digest[16] = {};
        channel->SetLoginInfo("Z", "", "100200300", "123456", 0, "", "", digest, eventWindow);
        char* records = nullptr;
        int count = 0;
        if ((channel->Connect() & 1) == 0 || channel->Login(&records, &count) != 1) {
            channel->Release();
            return nullptr;
        }
        if (adopt) {
            object.LoginParam().SetLoginKind("Z");
            object.LoginParam().SetAccount("100200300");
            object.LoginParam().SetPassword("123456");
            if (!object.AdoptLoggedInChannel(channel, records, count)) {
                channel->FreeBuffer(records);
                channel->Release();
                return nullptr;
            }
        }
        channel->FreeBuffer(records);
        return channel;
    }

    bool ok = false;
    CBenchHost host;
    CSettings settings;
    std::unique_ptr<peers::trading::CTradingServerPeer> peer;

private:
    fs::path m_program;
};

// A flag the event loop sets after a time, so that a broken channel ends a wait instead of
// hanging the run.
class CWaitCap {
public:
    CWaitCap()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { expired = true; });
    }
    void Start(int ms) { m_timer.start(ms); }

    bool expired = false;

private:
    QTimer m_timer;
};

// A second object whose channel is logged in with the demo account but taken into no session,
// its events going to a counting window: the bare round trips the benches compare with.
class CBareChannel {
public:
    explicit CBareChannel(CBenchEnvironment& env) : m_object(new CCorvanaObject(env.settings))
    {
        channel =
            m_object->Initialize(&env.host) != FALSE ? env.LogIn(*m_object, window.GetSafeHwnd(), false) : nullptr;
    }
    ~CBareChannel()
    {
        if (channel != nullptr)
            channel->Release();
        m_object->Uninitialize();
    }
    CBareChannel(const CBareChannel&) = delete;
    CBareChannel& operator=(const CBareChannel&) = delete;

    // Runs the loop until total events have come or the cap expired.
    void Await(std::size_t total, const CWaitCap& cap)
    {
        (void)plat::PumpUntil([&] { return cap.expired || window.answers + window.failures >= total; },
                              plat::kWaitForever);
    }

    CCountingWindow window;
    IKyvernHelper* channel = nullptr;

private:
    CCorvanaObject* m_object;
};

// The bare channel of env, or null after telling state why there is none.
inline std::unique_ptr<CBareChannel> StartBareChannel(benchmark::State& state, CBenchEnvironment& env)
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

}  // namespace central_bench
