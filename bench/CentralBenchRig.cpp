/*
 * Sets up and tears down what a central bench runs against. CEnvironment makes a temporary program
 * folder, points the platform's folders at it, then loads and starts the peer; its ok flag tells
 * whether that worked. SSession and CBareChannel each initialise an object with the environment's
 * host and log in through CEnvironment::LogIn, the first adopting the channel into the object and
 * the second keeping it apart. Both use the environment's host and settings, so the environment
 * must outlive them.
 */
#include "CentralBenchRig.h"

#include "Common/Interfaces/InterfaceIds.h"
#include "Platform/Folders.h"
#include "Platform/Wait.h"
#include "peers/TradingServer/TradingPeerDeployment.h"

#include <unistd.h>

#include <cstdio>

namespace fs = std::filesystem;

std::string BenchFolder()
{
    char self[4096] = {};
    // readlink does not terminate its result, so the length n is used. A program at /a/bench/x
    // gives "/a/bench/"; a failure gives an empty string.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    return n > 0 ? fs::path(std::string(self, static_cast<std::size_t>(n))).parent_path().string() + "/" : "";
}

void CHost::GetAppDir(char* buf, int max)
{
    std::snprintf(buf, static_cast<std::size_t>(max), "%s", appDir.c_str());
}

// The one known id gets the address of a plain int: a non-null answer with no interface behind it.
BOOL CHost::FindPluginInterface(int id, void** out)
{
    if (id != InterfaceId::kTrade2ZeltClientManager2Alt)
        return FALSE;
    *out = &bridge;
    return TRUE;
}

IMainFrame* CHost::AddView(IView* view, int param)
{
    if (view == nullptr)
        return nullptr;
    // Recorded before Create, whose result is ignored, so DestroyViews reaches the view either
    // way.
    m_views.push_back(view);
    (void)view->Create(&m_frame, param);
    return &m_frame;
}

void CHost::DestroyViews()
{
    // The list is emptied before the first Destroy, so a repeated call finds nothing to destroy
    // twice.
    for (IView* view : std::exchange(m_views, {}))
        view->Destroy();
}

// The process id keeps benches that run at the same time in separate folders.
CEnvironment::SProgramFolder::SProgramFolder()
    : path(fs::temp_directory_path() / ("calvox-central-bench-" + std::to_string(::getpid())))
{
}

CEnvironment::SProgramFolder::~SProgramFolder()
{
    // With an error code remove_all reports a failure instead of throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
}

CEnvironment::CEnvironment(const std::function<void(peers::trading::STradingServerPeerOptions&)>& configure)
{
    const fs::path& program = m_program.path;
    fs::create_directories(program / "Settings");
    fs::create_directories(program / "app");
    fs::copy_file(CALVOX_SOURCE_DIR "deploy/Settings/Deployment.ini", program / "Settings/Deployment.ini");
    fs::create_symlink(fs::path(BenchFolder()) / "../bin/Kyvern.so", program / "Kyvern.so");
    plat::SetProgramFolder(program.string() + "/");
    plat::SetUserFolders((program / "config/").string(), (program / "data/").string(), (program / "run/").string());
    host.appDir = (program / "app/").string();

    peers::trading::STradingServerPeerOptions options;
    std::string error;
    ok = peers::trading::LoadPeerDeployment((program / "Settings/Deployment.ini").string(), options, error);
    auto fixtures =
        peers::trading::LoadPeerFixtures(CALVOX_SOURCE_DIR "tests/peers/TradingServer/fixtures/demo", error);
    ok = ok && fixtures.has_value();
    if (!ok) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        return;
    }
    options.fixtures = std::move(*fixtures);
    options.keepReceived = false;
    // Runs after the fixtures and defaults are set, so a bench can change both, and before the
    // options are moved into the peer.
    configure(options);
    peer = std::make_unique<peers::trading::CTradingServerPeer>(std::move(options));
    ok = peer->Start(error);
    if (!ok)
        std::fprintf(stderr, "bench: %s\n", error.c_str());
    // Wakes waiting threads on the peer's activity, so that they test their conditions again.
    peer->SetObserver([] { plat::WakeWaiters(); });
}

CEnvironment::~CEnvironment()
{
    if (peer)
        peer->Stop();
    plat::SetProgramFolder("");
    plat::SetUserFolders("", "", "");
}

// Call only when ok is true: peer is null if loading failed. With adopt false the caller owns the
// returned channel and must release it, as CBareChannel does.
IKyvernHelper* CEnvironment::LogIn(CCorvanaObject& object, HWND eventWindow, bool adopt)
{
    IKyvernHelper* channel = object.CreateChannel();
    if (channel == nullptr)
        return nullptr;
    channel->SetServer("127.0.0.1", peer->Port(), nullptr);
    const BYTE digest[16] = {};
    channel->SetLoginInfo("Z", "", "100200300", "123456", 0, "", "", digest, eventWindow);
    char* records = nullptr;
    int count = 0;
    // Only bit 0 of Connect's result counts: 3 passes, 2 does not. Login is not tried without a
    // connection.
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

SSession::SSession(CEnvironment& environment) : env(environment), object(new CCorvanaObject(env.settings))
{
    ok = object->Initialize(&env.host) != FALSE;
    // The host's frame: the object makes its own view, which routes the answers.
    object->OnHostEvent(HostEventMainFrameCreated);
    // Must follow the event above, since the view's window is passed as the receiver of the
    // channel's events. A failed Initialize skips the login.
    ok = ok && env.LogIn(*object, object->TradeViewWindow(), true) != nullptr;
}

SSession::~SSession()
{
    env.host.DestroyViews();
    object->Uninitialize();
}

CBareChannel::CBareChannel(CEnvironment& env) : m_object(new CCorvanaObject(env.settings))
{
    // No main-frame event is sent here, and the channel's events go to the counting window instead
    // of a view.
    channel = m_object->Initialize(&env.host) != FALSE ? env.LogIn(*m_object, window.GetSafeHwnd(), false) : nullptr;
}

CBareChannel::~CBareChannel()
{
    // The channel came from m_object, so it is released before the object is uninitialised.
    if (channel != nullptr)
        channel->Release();
    m_object->Uninitialize();
}
