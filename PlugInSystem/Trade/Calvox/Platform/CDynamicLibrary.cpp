#include "Platform/CDynamicLibrary.h"

#include <dlfcn.h>

#include <utility>

CDynamicLibrary::~CDynamicLibrary()
{
    Unload();
}

CDynamicLibrary::CDynamicLibrary(CDynamicLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_path(std::move(other.m_path)),
      m_error(std::move(other.m_error))
{
}

CDynamicLibrary& CDynamicLibrary::operator=(CDynamicLibrary&& other) noexcept
{
    if (this != &other) {
        Unload();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_path = std::move(other.m_path);
        m_error = std::move(other.m_error);
    }
    return *this;
}

bool CDynamicLibrary::Load(const std::string& path, std::string* error)
{
    Unload();
    m_path = path;
    m_error.clear();
    // RTLD_NOW: a plug-in with an unresolved symbol fails here, with the loader's reason, not
    // later in the middle of a call. RTLD_LOCAL keeps each plug-in's symbols to itself.
    m_handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* reason = ::dlerror();
        m_error = reason ? reason : "cannot load '" + path + "'";
        if (error)
            *error = m_error;
        return false;
    }
    return true;
}

void CDynamicLibrary::Unload()
{
    if (m_handle) {
        ::dlclose(m_handle);
        m_handle = nullptr;
    }
}

bool CDynamicLibrary::KeepMappedUntilExit()
{
    if (!m_handle)
        return false;
    // Asked again for the loaded library, the loader marks it not to be unloaded; the extra
    // reference this takes is dropped at once.
    void* kept = ::dlopen(m_path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD | RTLD_NODELETE);
    if (!kept) {
        const char* reason = ::dlerror();
        m_error = reason ? reason : "cannot keep '" + m_path + "'";
        return false;
    }
    ::dlclose(kept);
    return true;
}

void* CDynamicLibrary::Symbol(const char* name) const
{
    if (!m_handle || !name)
        return nullptr;
    return ::dlsym(m_handle, name);
}
