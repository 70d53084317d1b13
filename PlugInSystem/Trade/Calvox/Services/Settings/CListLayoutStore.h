#pragma once

// The report-list layouts of the settings store: the defaults from DataListCfg.xml, read once,
// and the logged-in user's own layouts from DataListCfgUserSet.dat. Both maps are keyed by
// the list's path text (exact, letter case matters). UI thread only.
#include "Platform/CAtomicFile.h"
#include "Services/Settings/SListColCfg.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Entry of the user file: the list path in a zero-terminated field of 256 bytes, then the
// layout block.
inline constexpr std::size_t kUserLayoutPathBytes = 256;

class CListLayoutStore final {
public:
    // DataListCfg.xml larger than this is not read.
    static constexpr std::size_t kMaxLayoutFileBytes = 10u * 1024u * 1024u;

    // Reads DataListCfg.xml: UTF-8 XML with or without a byte-order mark, or the same text
    // enciphered with the settings cipher. Whatever cannot be read leaves no default layout.
    void LoadListLayouts(const std::string& path);
    // The same over the file's content (the reading rules above, after the file was read).
    void LoadListLayoutsFromContent(std::string content);

    // The layout, or null. Valid until the map is cleared or the user record replaced.
    [[nodiscard]] const SListColCfg* GetListLayout(std::string_view listPath) const;
    [[nodiscard]] const SListColCfg* GetUserListLayout(std::string_view listPath) const;

    // Stores the user's columns for the list, keeping the id of the record it replaces. An
    // empty array changes nothing.
    void SetUserListLayout(std::string_view listPath, const std::vector<SListColItem>& columns);

    // Replaces the user layouts with those of the file, unless the file is missing or shorter
    // than one layout header (then the layouts of an earlier login in this run stay). Reading
    // stops at the first entry the file does not hold whole.
    void LoadUserListLayouts(const std::string& path);
    // Puts back the layout a list had before (none: the list has no layout of the user's).
    void RestoreUserListLayout(std::string_view listPath, const std::optional<SListColCfg>& before);

    // Writes every user layout; false, with the file and the reason in failure when given, when
    // the file could not be written. Paths that come out as the same field in the code page are
    // written once, with the layout of the last of them, so that the file reads back as it was
    // saved.
    bool SaveUserListLayouts(const std::string& path, plat::SWriteFailure* failure = nullptr) const;

    void ClearListLayouts() { m_defaults.clear(); }
    void ClearUserListLayouts() { m_user.clear(); }

private:
    using LayoutMap = std::map<std::string, std::unique_ptr<SListColCfg>, std::less<>>;
    LayoutMap m_defaults;
    LayoutMap m_user;
};
