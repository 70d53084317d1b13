#pragma once

// A program folder for one host test: the user's folders (registry store, runtime, data) are
// redirected into it, fixture plug-ins are copied into its "plugins/", and the fixture journal
// starts empty. Also a launcher that records what the host would start.
#include "Host/IProgramLauncher.h"
#include "HostFixtureJournal.h"
#include "Platform/Folders.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <string>
#include <vector>

class HostTestFolder {
public:
    HostTestFolder()
    {
        std::filesystem::create_directories(Program() + "plugins");
        plat::SetUserFolders(m_temp.File("config"), m_temp.File("data"), m_temp.File("run"));
        JournalClear();
    }
    ~HostTestFolder()
    {
        plat::SetUserFolders("", "", "");
        JournalClear();
    }
    HostTestFolder(const HostTestFolder&) = delete;
    HostTestFolder& operator=(const HostTestFolder&) = delete;

    // The program folder, ending with '/'.
    [[nodiscard]] std::string Program() const { return m_temp.File("program/"); }
    [[nodiscard]] std::string Data() const { return m_temp.File("data/"); }
    [[nodiscard]] std::string Plugins() const { return Program() + "plugins/"; }

    // Copies the fixture library (e.g. "PluginAlpha") into plugins/ as name.
    void AddPlugin(const std::string& fixture, const std::string& name) const
    {
        std::filesystem::copy_file(std::string(HOST_PLUGIN_FIXTURE_DIR) + fixture + ".so", Plugins() + name);
    }

private:
    TempFolder m_temp;
};

struct LaunchRecord {
    std::string program;
    std::vector<std::string> arguments;
    std::string workingFolder;
    bool shown = false;
    bool operator==(const LaunchRecord&) const = default;
};

class RecordingLauncher final : public IProgramLauncher {
public:
    bool Launch(const std::string& program, const std::vector<std::string>& arguments, const std::string& workingFolder,
                bool shown) override
    {
        launches.push_back(LaunchRecord{program, arguments, workingFolder, shown});
        return program.find("Narwell") == std::string::npos || updaterStarts;
    }
    std::vector<LaunchRecord> launches;
    bool updaterStarts = true;
};

inline std::ostream& operator<<(std::ostream& out, const LaunchRecord& r)
{
    out << r.program << " [";
    for (const std::string& a : r.arguments)
        out << a << ' ';
    return out << "] in " << r.workingFolder << (r.shown ? " shown" : " hidden");
}
