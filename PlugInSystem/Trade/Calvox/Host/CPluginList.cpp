#include "Host/CPluginList.h"

#include "Common/Interfaces/IPlugin.h"
#include "Platform/AsciiCase.h"
#include "Platform/Check.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr const char* kPluginFolder = "plugins/";
constexpr const char* kPluginSuffix = ".so";

bool HasPluginSuffix(const char* name)
{
    const std::size_t length = std::strlen(name);
    const std::size_t suffix = std::strlen(kPluginSuffix);
    return length > suffix && std::strcmp(name + length - suffix, kPluginSuffix) == 0;
}

// The plug-in files sorted by name as a Windows folder lists them (interface lookups answer
// with the first plug-in in this order, so it must not depend on the file system); folders
// (and links to folders) are not plug-ins, whatever their names.
std::vector<std::string> PluginFiles(const std::string& folder)
{
    std::vector<std::string> files;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return files;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (!HasPluginSuffix(entry->d_name))
            continue;
        const std::string path = folder + entry->d_name;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        files.push_back(path);
    }
    ::closedir(dir);
    std::sort(files.begin(), files.end(),
              [](const std::string& a, const std::string& b) { return plat::LessNoCase(a, b); });
    return files;
}

}  // namespace

CPluginList::~CPluginList()
{
    ReleasePlugins();
}

void CPluginList::LoadPlugins(const std::string& programFolder, IMainApp* host)
{
    if (programFolder.empty())
        return;
    std::string folder = programFolder;
    if (folder.back() != '/')
        folder.push_back('/');
    for (const std::string& path : PluginFiles(folder + kPluginFolder)) {
        CDynamicLibrary module;
        CALVOX_CHECK_X(module.Load(path), lcPlugins, ("a plug-in does not load: " + module.ErrorText()).c_str(),
                       continue);
        // A plug-in's code stays mapped until the process ends: widgets, control kinds, queued
        // calls and thread-locals of it may outlive its release (the frame's widget tree is
        // deleted after the plug-ins are released), and each would call into unmapped code.
        CALVOX_CHECK_X(module.KeepMappedUntilExit(), lcPlugins,
                       ("a plug-in cannot be kept loaded: " + module.ErrorText()).c_str(), continue);
        const auto create = module.SymbolAs<DllGetPluginObjectFunction>(kDllGetPluginObjectName);
        CALVOX_CHECK_X(create != nullptr, lcPlugins, ("a plug-in exports no plug-in object: " + path).c_str(),
                       continue);  // unloaded with module
        auto* plugin = static_cast<IPlugin*>(create(kPluginObjectKindCreate, 1));
        if (plugin == nullptr)
            continue;
        Append(path, std::move(module), plugin);
    }
    InitializeAll(host);
}

void CPluginList::Append(std::string path, CDynamicLibrary module, IPlugin* plugin)
{
    m_entries.push_back(Entry{std::move(path), std::move(module), plugin});
}

void CPluginList::InitializeAll(IMainApp* host)
{
    // A plug-in's Initialize may look through the list (FindInterface): entries stay in place
    // until their own Initialize has answered.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->plugin == nullptr || it->plugin->Initialize(host) != 0) {
            ++it;
            continue;
        }
        IPlugin* refused = std::exchange(it->plugin, nullptr);
        refused->Uninitialize();
        it->module.Unload();
        it = m_entries.erase(it);
    }
}

void CPluginList::DeliverHostEvent(int event)
{
    for (Entry& entry : m_entries) {
        if (entry.plugin == nullptr)
            continue;
        const int* events = entry.plugin->GetEventList();
        for (; events != nullptr && *events != 0; ++events) {
            if (*events == event && entry.plugin != nullptr)
                entry.plugin->OnHostEvent(event);
        }
    }
}

void CPluginList::ReleasePlugins()
{
    // Every plug-in is uninitialised before any library goes: one plug-in's Uninitialize may
    // still call into another one.
    for (Entry& entry : m_entries) {
        if (IPlugin* plugin = std::exchange(entry.plugin, nullptr))
            plugin->Uninitialize();
    }
    // Dropping the handles unmaps no plug-in (each is kept mapped until the process ends).
    m_entries.clear();
}

bool CPluginList::FindInterface(int id, void** out) const
{
    for (const Entry& entry : m_entries) {
        if (entry.plugin == nullptr)
            continue;
        if (void* found = entry.plugin->QueryInterface(id)) {
            if (out != nullptr)
                *out = found;
            return true;
        }
    }
    return false;
}

std::vector<std::string> CPluginList::Paths() const
{
    std::vector<std::string> paths;
    for (const Entry& entry : m_entries)
        paths.push_back(entry.path);
    return paths;
}
