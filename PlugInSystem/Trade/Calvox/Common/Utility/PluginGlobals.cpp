/*
 * Keeps the manager and host pointers in atomics and derives the layout scale from the host's dpi.
 */
#include "Common/Utility/PluginGlobals.h"

#include "Common/Interfaces/IMainApp.h"

#include <algorithm>
#include <atomic>

namespace {

// The dpi the layouts of the windows are written for.
constexpr int kBaseDpi = 96;

std::atomic<ITradeBusiWndManager*> g_manager{nullptr};
std::atomic<IMainApp*> g_host{nullptr};

}  // namespace

ITradeBusiWndManager* PluginManager()
{
    return g_manager.load();
}

void SetPluginManager(ITradeBusiWndManager* manager)
{
    g_manager.store(manager);
}

IMainApp* PluginHost()
{
    return g_host.load();
}

void SetPluginHost(IMainApp* host)
{
    g_host.store(host);
}

int PluginDpi()
{
    // Loaded once, so the null test and the call use the same pointer even if SetPluginHost runs
    // in between.
    IMainApp* host = g_host.load();
    const int dpi = host != nullptr ? host->GetDpi() : 0;
    return dpi > 0 ? dpi : kBaseDpi;
}

int PluginDpiStep()
{
    // 192 dpi gives 2, 144 gives 1, and 72 gives 0, which is raised to 1.
    return std::max(1, PluginDpi() / kBaseDpi);
}
