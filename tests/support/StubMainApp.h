/*
 * Gives a derived test host fixed answers for the operations listed here, on top of what
 * CMainAppStubs provides. Nothing is stored between calls, so an answer depends on neither earlier
 * calls nor the ids passed in.
 */
#pragma once

// A host whose every working operation does nothing and answers "nothing there" (null, FALSE,
// an empty folder, 96 dpi). Tests derive from it and override what they need.
#include "Host/CMainAppStubs.h"

class StubMainApp : public CMainAppStubs {
public:
    void* QueryInterface(int) override { return nullptr; }
    void GetAppDir(char* buf, int max) override
    {
        // An empty folder still has to be a terminated string; with max 0 there is no room even
        // for the terminator, so nothing is written.
        if (buf != nullptr && max > 0)
            buf[0] = '\0';
    }
    // Neither the key nor the buffer is written, so a caller has to initialise both before it
    // reads them.
    void GetRegistryRoot(HKEY*, char*, int) override {}
    // FALSE comes without a write to the out pointer, which keeps the value the caller gave it.
    BOOL FindPluginInterface(int, void**) override { return FALSE; }
    IMainFrame* AddView(IView*, int) override { return nullptr; }
    HWND GetMainHwnd() override { return kNullHwnd; }
    BOOL GetPath(int, char*, int) override { return FALSE; }
    void* CallExtensionKind4(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override { return nullptr; }
    void* CallExtensionKind1(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override { return nullptr; }
    HICON GetAppIcon(int) override { return nullptr; }
    void* CallExtension(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        return nullptr;
    }
    int IsExtensionBlocked(int) override { return 0; }
    int GetDpi() override { return 96; }
    void* CallExtensionWithRect(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                                std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                                std::intptr_t) override
    {
        return nullptr;
    }

protected:
    // Protected, so a host is destroyed as its derived type, not through this class.
    ~StubMainApp() = default;
};
