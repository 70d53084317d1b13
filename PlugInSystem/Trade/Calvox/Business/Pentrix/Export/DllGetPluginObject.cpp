// The plug-in's only export; the host calls it with (1, 1).
#include "Business/Pentrix/Plugin/CPentrixObject.h"

extern "C" __attribute__((visibility("default"))) void* DllGetPluginObject(int kind, int id)
{
    return CPentrixObject::GetPluginObject(kind, id);
}
