/*
 * Carries a plug-in object from the host's Initialize call to its own deletion in Uninitialize.
 * Initialize publishes the object and the host first, then looks up the manager and makes the
 * font, and only then lets the derived class start. Message and idle calls pass to the library's
 * CPluginApp.
 */
#include "Common/Controls/Plugin/CPluginObjectBase.h"

#include "Common/Controls/Plugin/CPluginApp.h"
#include "Common/Controls/Plugin/PluginFont.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Utility/PluginGlobals.h"

namespace {

constexpr int kEvents[] = {HostEventMainFrameCreated, 0};

// Each library links its own copy, so each has its own object pointer.
CPluginObjectBase* g_object = nullptr;

}  // namespace

CPluginObjectBase::~CPluginObjectBase()
{
    if (g_object == this)
        g_object = nullptr;
}

CPluginObjectBase* CPluginObjectBase::Current()
{
    return g_object;
}

void* CPluginObjectBase::QueryInterface(int id)
{
    switch (id) {
    case InterfaceId::kPluginObject:
    // Each base sits at its own address inside the object, so the cast must pick the right one
    // before the pointer becomes void*.
    case InterfaceId::kPlugin: return static_cast<IPlugin*>(this);
    case InterfaceId::kCommandItemProvider: return static_cast<ICommandItemProvider*>(this);
    case InterfaceId::kPluginRegularDLL: return static_cast<IPluginRegularDLL*>(this);
    default: return QueryExtraInterface(id);
    }
}

const int* CPluginObjectBase::GetEventList()
{
    return kEvents;
}

BOOL CPluginObjectBase::Initialize(IMainApp* host)
{
    // Published before the checks, so the hooks can already use Current(), and it stays set when
    // Initialize answers FALSE.
    g_object = this;
    SetPluginHost(host);
    OnAttach(host);
    if (host == nullptr || host->QueryInterface(InterfaceId::kMainFrame) == nullptr)
        return FALSE;
    void* found = nullptr;
    const BOOL ok = host->FindPluginInterface(InterfaceId::kTradeBusiWndManager, &found);
    auto* manager = ok ? static_cast<ITradeBusiWndManager*>(found) : nullptr;
    SetPluginManager(manager);
    OnManagerFound(manager);
    if (manager == nullptr)
        return FALSE;
    m_font = MakePluginFont(host->GetDpi());
    return OnInitialize(*host, *manager);
}

void CPluginObjectBase::Uninitialize()
{
    m_font = QFont();
    // Runs while the shared host and manager are still set, but after the font went back to the
    // default.
    OnUninitialize();
    SetPluginHost(nullptr);
    SetPluginManager(nullptr);
    delete this;
}

BOOL CPluginObjectBase::PreTranslateMessage(MSG* msg)
{
    CPluginApp* app = CPluginApp::Current();
    return app != nullptr ? app->PreTranslateMessage(msg) : FALSE;
}

BOOL CPluginObjectBase::OnIdle(LONG count)
{
    CPluginApp* app = CPluginApp::Current();
    return app != nullptr ? app->OnIdle(count) : FALSE;
}
