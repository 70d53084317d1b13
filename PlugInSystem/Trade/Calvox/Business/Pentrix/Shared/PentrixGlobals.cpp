/*
 * Holds the plug-in's three shared pointers in separate atomics, null until set and not owned
 * here, and adds two helpers that read them on each call. The helpers cope with a pointer that is
 * not set: EnableMainWindow returns false and PentrixFormFont returns nothing.
 */
#include "Business/Pentrix/Shared/PentrixGlobals.h"

#include "Business/Pentrix/Shared/IPentrixServices.h"
#include "Common/Interfaces/IMainApp.h"
#include "Platform/CWnd.h"

#include <atomic>

namespace {

std::atomic<IPentrixServices*> g_object{nullptr};
std::atomic<IMainApp*> g_host{nullptr};
std::atomic<ITradeBusiWndManager*> g_manager{nullptr};

}  // namespace

IPentrixServices* PentrixObject()
{
    return g_object.load();
}

IMainApp* PentrixHost()
{
    return g_host.load();
}

ITradeBusiWndManager* PentrixManager()
{
    return g_manager.load();
}

void SetPentrixObject(IPentrixServices* object)
{
    g_object.store(object);
}

void SetPentrixHost(IMainApp* host)
{
    g_host.store(host);
}

void SetPentrixManager(ITradeBusiWndManager* manager)
{
    g_manager.store(manager);
}

bool EnableMainWindow(bool enable)
{
    IMainApp* host = PentrixHost();
    CWnd* main = host != nullptr ? CWnd::FromHandle(host->GetMainHwnd()) : nullptr;
    if (main == nullptr)
        return false;
    // No count is kept here, so a caller that disables the window must enable it again itself.
    main->EnableWindow(enable);
    return true;
}

std::optional<QFont> PentrixFormFont()
{
    // The pointer is loaded once, so it cannot turn null between the test and the call. The font
    // is returned as a copy.
    if (IPentrixServices* object = PentrixObject())
        return object->GetFont(EPentrixFont::Normal);
    return std::nullopt;
}
