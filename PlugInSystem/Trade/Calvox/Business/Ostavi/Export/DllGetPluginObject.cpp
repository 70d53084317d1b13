// The plug-in's only export; the host calls it with (1, 1). The library's application object
// lives here, so it exists once per loaded library and not in the test programs.
#include "Business/Ostavi/Plugin/COstaviApp.h"
#include "Business/Ostavi/Plugin/COstaviObject.h"

namespace {

COstaviApp g_app;
const BOOL g_appReady = g_app.InitInstance();

}  // namespace

extern "C" __attribute__((visibility("default"))) void* DllGetPluginObject(int kind, int id)
{
    return CPluginObjectBase::Create<COstaviObject>(kind, id);
}
