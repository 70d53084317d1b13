#pragma once

// Installs a host that answers a chosen dpi as the plug-in's host for one test and takes it
// away afterwards (the shared controls then count 96 dpi again).
#include "Common/Utility/PluginGlobals.h"
#include "support/StubMainApp.h"

class DpiHostScope {
public:
    explicit DpiHostScope(int dpi)
    {
        m_host.dpi = dpi;
        SetPluginHost(&m_host);
    }
    ~DpiHostScope() { SetPluginHost(nullptr); }
    DpiHostScope(const DpiHostScope&) = delete;
    DpiHostScope& operator=(const DpiHostScope&) = delete;

    void SetDpi(int dpi) { m_host.dpi = dpi; }

private:
    class Host final : public StubMainApp {
    public:
        int dpi = 96;
        int GetDpi() override { return dpi; }
    };
    Host m_host;
};
