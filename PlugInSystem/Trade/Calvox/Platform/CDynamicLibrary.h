#pragma once

// A shared library loaded at run time (plug-ins, the secure-channel library): dlopen, dlsym
// and dlclose behind a small owner that unloads on destruction, unless the library was kept
// mapped until the process ends.
#include "Platform/PlatformApi.h"

#include <string>

class PLATFORM_API CDynamicLibrary {
public:
    CDynamicLibrary() = default;
    ~CDynamicLibrary();
    CDynamicLibrary(const CDynamicLibrary&) = delete;
    CDynamicLibrary& operator=(const CDynamicLibrary&) = delete;
    CDynamicLibrary(CDynamicLibrary&& other) noexcept;
    CDynamicLibrary& operator=(CDynamicLibrary&& other) noexcept;

    // Loads the library (unloading one loaded before). False with the loader's reason in
    // error (and in ErrorText()) when it cannot be loaded.
    [[nodiscard]] bool Load(const std::string& path, std::string* error = nullptr);
    // Drops this owner's hold; the library goes once no other holds it and it was not kept.
    void Unload();
    // Keeps the loaded library's code and data mapped until the process ends, whatever unloads
    // it later (the loader's RTLD_NODELETE): what it handed out, registered or queued stays
    // callable. Its static objects are then destroyed at the process's exit. False when nothing
    // is loaded or the loader refused.
    bool KeepMappedUntilExit();

    // The address of an exported symbol, or null (missing symbol or nothing loaded).
    [[nodiscard]] void* Symbol(const char* name) const;
    template <typename Function> [[nodiscard]] Function SymbolAs(const char* name) const
    {
        return reinterpret_cast<Function>(Symbol(name));
    }

    [[nodiscard]] bool IsLoaded() const { return m_handle != nullptr; }
    [[nodiscard]] const std::string& Path() const { return m_path; }
    [[nodiscard]] const std::string& ErrorText() const { return m_error; }

private:
    void* m_handle = nullptr;
    std::string m_path;
    std::string m_error;
};
