#pragma once

// A plug-in library's application object: one static instance per library, made when the
// library loads. It knows the library's own module (where its resources are found) and takes
// the host's message pre-translation and idle time that IPluginRegularDLL forwards; this
// build's plug-ins run no framework loop of their own, so both answer FALSE unless a plug-in
// says otherwise. UI thread.
#include "Platform/Win32Types.h"

class CPluginApp {
public:
    CPluginApp();
    virtual ~CPluginApp();
    CPluginApp(const CPluginApp&) = delete;
    CPluginApp& operator=(const CPluginApp&) = delete;

    // The library's application object; null when the library made none (a test program).
    [[nodiscard]] static CPluginApp* Current();

    // Called once after the library loaded; remembers the module. TRUE: ready.
    virtual BOOL InitInstance();
    virtual BOOL PreTranslateMessage(MSG*) { return FALSE; }
    virtual BOOL OnIdle(LONG) { return FALSE; }

    // The base address of the library the application object lives in; null before
    // InitInstance.
    [[nodiscard]] const void* ModuleHandle() const { return m_module; }

private:
    const void* m_module = nullptr;
};
