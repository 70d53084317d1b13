#pragma once

// At start the host installs a new copy of the updater that the updater left in one of its
// temporary folders inside the program folder ("__narl_temp_tmp/", then "__narl_temp/"): the
// first copy that moves replaces the program folder's updater; "__narl_temp_tmp/" is then
// deleted with everything in it. Only a copy that nobody else could have planted is moved: a
// regular file (not a link) owned by the user, in folders that neither the group nor others
// can write; anything else is left where it is and the old updater stays.
#include <string>

class CUpdaterSelfUpdate {
public:
    static constexpr const char* kTempFolders[] = {"__narl_temp_tmp/", "__narl_temp/"};
    static constexpr const char* kDeletedFolderMark = "__narl_temp_tmp";

    explicit CUpdaterSelfUpdate(std::string programFolder);

    // True when a copy was moved over the updater.
    bool Run();

    // Removes a folder and everything in it, going on past what cannot be removed; links are
    // removed, never followed. True when the folder itself is gone.
    static bool DeleteFolderTree(const std::string& folder);

private:
    [[nodiscard]] bool IsTrustedFolder(const std::string& folder) const;
    [[nodiscard]] bool MoveTrustedCopy(const std::string& source, const std::string& target) const;

    std::string m_programFolder;
};
