#pragma once

// An enciphered settings file (Connect.ini): read whole, deciphered, parsed into sections of
// keys and values, answered from memory. Texts are UTF-8; the file is in the code page.
#include "Services/Settings/CININode.h"
#include "Services/Settings/SettingsFileFault.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct SSettingsCipherKey;

class CEncodeCfg {
public:
    // A larger file is not ours: it is not read.
    static constexpr std::size_t kMaxFileBytes = 10u * 1024u * 1024u;

    // Reads the file at once with the installation's key. Nothing is read when the file is
    // missing, too large, unreadable or not what the writer makes (DecipherSettingsFile), or
    // the installation has no settings key; Fault() then says why.
    CEncodeCfg(std::string path, bool saveOnClose);
    // The same with a given key (the cipher tool, tests).
    CEncodeCfg(std::string path, bool saveOnClose, const SSettingsCipherKey& key);
    virtual ~CEncodeCfg();
    CEncodeCfg(const CEncodeCfg&) = delete;
    CEncodeCfg& operator=(const CEncodeCfg&) = delete;

    // The key's value in the section, else defaultText. Section and key names compare exactly.
    [[nodiscard]] std::string GetString(std::string_view section, std::string_view key,
                                        std::string_view defaultText) const;

    // Why nothing was read (the deployment file when it gave no key); nothing when the file
    // was read whole.
    [[nodiscard]] const std::optional<SSettingsFileFault>& Fault() const { return m_fault; }

    // Writes every section back enciphered when the object saves on close; nothing otherwise,
    // and never over a file that is there but could not be read. False when nothing was written.
    bool Save(const std::string& path);

    // The INI rules of these files: spaces dropped everywhere, ';' comments to the line end,
    // a repeated section starts empty again, keys before any section are ignored, text after
    // the last line end is ignored. Replaces what the object holds.
    void ParseText(std::string_view text);

    [[nodiscard]] const std::map<std::string, CININode, std::less<>>& Sections() const { return m_sections; }

private:
    void Load(const std::string& path);
    void HandleLine(std::string_view line, CININode*& current);

    bool m_saveOnClose = false;
    std::string m_path;
    std::map<std::string, CININode, std::less<>> m_sections;
    std::unique_ptr<SSettingsCipherKey> m_key;  // null when the installation has none
    std::optional<SSettingsFileFault> m_fault;
};
