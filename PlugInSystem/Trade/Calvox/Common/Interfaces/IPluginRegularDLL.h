#pragma once

// Offered (query id 91) by plug-ins that keep their own framework module, so the host can
// forward message pre-translation and idle time into it. No plug-in of this system needs it;
// the host of this system does not call it.
#include "Common/Interfaces/IGeneric.h"
#include "Platform/Win32Types.h"

class IPluginRegularDLL : public IGeneric {
public:
    void* QueryInterface(int id) override = 0;
    virtual BOOL PreTranslateMessage(MSG* msg) = 0;
    virtual BOOL OnIdle(LONG count) = 0;

protected:
    ~IPluginRegularDLL() = default;
};
