/*
 * Keeps the three shared pointers in separate atomics, null until set. Each is read and written
 * atomically on its own, not as a group, and nothing here owns or deletes the objects.
 */
#include "Business/Pentrix/Plugin/PentrixGlobals.h"

#include <atomic>

namespace {

std::atomic<CPentrixObject*> g_object{nullptr};
std::atomic<IMainApp*> g_host{nullptr};
std::atomic<ITradeBusiWndManager*> g_manager{nullptr};

}  // namespace

CPentrixObject* PentrixObject()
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

void SetPentrixObject(CPentrixObject* object)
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
