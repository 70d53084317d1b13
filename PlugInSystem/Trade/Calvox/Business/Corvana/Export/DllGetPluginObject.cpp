// The central plug-in's only export: its object for the host.
#include "Business/Corvana/Session/CCorvanaObject.h"

#include <new>

extern "C" __attribute__((visibility("default"))) void* DllGetPluginObject(int kind, int id)
{
    if (kind != kPluginObjectKindCreate)
        return nullptr;
    // No exception may leave the plug-in: a failure is a null answer.
    try {
        auto* object = new CCorvanaObject;
        void* answer = object->QueryInterface(id);
        if (answer == nullptr)
            delete object;
        return answer;
    } catch (...) {
        return nullptr;
    }
}
