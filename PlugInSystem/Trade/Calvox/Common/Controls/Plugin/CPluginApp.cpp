#include "Common/Controls/Plugin/CPluginApp.h"

#include <dlfcn.h>

namespace {

// Each library links its own copy of this code, so each has its own application object.
CPluginApp* g_app = nullptr;

}  // namespace

CPluginApp::CPluginApp()
{
    if (g_app == nullptr)
        g_app = this;
}

CPluginApp::~CPluginApp()
{
    if (g_app == this)
        g_app = nullptr;
}

CPluginApp* CPluginApp::Current()
{
    return g_app;
}

BOOL CPluginApp::InitInstance()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&CPluginApp::Current), &info) != 0)
        m_module = info.dli_fbase;
    return TRUE;
}
