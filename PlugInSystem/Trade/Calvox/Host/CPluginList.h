#pragma once

// The host's plug-ins: the libraries in "plugins/" beside the program that export
// DllGetPluginObject, in the order the folder lists them. All are listed before any is
// initialised, so a plug-in's Initialize finds the interfaces of every other plug-in; one that
// refuses is uninitialised and dropped. Release uninitialises every plug-in and drops them. No
// plug-in's library is unmapped before the process ends: whatever of its code the program still
// reaches after the release (widgets in the frame's tree, control kinds, queued calls) stays
// callable, and its static objects go at the process's exit. UI thread only.
#include "Platform/CDynamicLibrary.h"

#include <list>
#include <string>
#include <vector>

class IMainApp;
class IPlugin;

class CPluginList {
public:
    CPluginList() = default;
    ~CPluginList();
    CPluginList(const CPluginList&) = delete;
    CPluginList& operator=(const CPluginList&) = delete;

    // Loads and lists every plug-in of programFolder + "plugins/", then initialises them in
    // list order with host.
    void LoadPlugins(const std::string& programFolder, IMainApp* host);
    // Lists one plug-in object (the loader's step, and a seam for plug-ins made in-process).
    void Append(std::string path, CDynamicLibrary module, IPlugin* plugin);
    // Initialises every listed plug-in in order; refusals are removed.
    void InitializeAll(IMainApp* host);
    // Calls OnHostEvent(event) once for each occurrence of event in each plug-in's event list.
    void DeliverHostEvent(int event);
    void ReleasePlugins();

    // The first non-null QueryInterface(id) in list order.
    [[nodiscard]] bool FindInterface(int id, void** out) const;
    [[nodiscard]] std::size_t Count() const { return m_entries.size(); }
    [[nodiscard]] std::vector<std::string> Paths() const;

private:
    struct Entry {
        std::string path;
        CDynamicLibrary module;
        IPlugin* plugin = nullptr;
    };
    std::list<Entry> m_entries;
};
