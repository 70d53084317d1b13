#pragma once

// The deployment settings of an installation: values that differ between brokerages and
// installations and must never be built into the program (the settings-file cipher key and
// vector, the channel's key-agreement modulus and vector, the relay proxy's password, which
// client files the login digest covers). They live in "Settings/Deployment.ini" beside the
// program; the stand-in peers of the tests read the same file.
#include "Platform/Win32Types.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CDeploymentSettings final {
public:
    // Relative to the program folder.
    static constexpr const char* kRelativePath = "Settings/Deployment.ini";

    // The installation's file: plat::ProgramFolder() + kRelativePath. Read when asked, so a
    // tool or a test that points the program folder elsewhere sees that folder's file.
    [[nodiscard]] static CDeploymentSettings ForProgram();
    // Any file (the cipher tool's --deployment option, the peers).
    [[nodiscard]] static CDeploymentSettings FromFile(std::string path);

    [[nodiscard]] const std::string& Path() const { return m_path; }
    // False when the file is missing or unreadable.
    [[nodiscard]] bool Exists() const;

    // The value, or defaultValue when the file, section or key is missing (profile semantics:
    // names case-insensitive, blanks around values dropped).
    [[nodiscard]] std::string GetString(std::string_view section, std::string_view key,
                                        std::string_view defaultValue = {}) const;

    // A value written as hexadecimal digits (spaces and tabs skipped), or nothing
    // when the key is missing, a character is not a hex digit, or the byte count is not
    // expectedBytes (0: any count).
    [[nodiscard]] std::optional<std::vector<BYTE>> GetHexBytes(std::string_view section, std::string_view key,
                                                               std::size_t expectedBytes = 0) const;

private:
    explicit CDeploymentSettings(std::string path) : m_path(std::move(path)) {}
    std::string m_path;
};

// Hex text to bytes; nothing on a bad digit or an odd count. Blanks are skipped.
[[nodiscard]] std::optional<std::vector<BYTE>> ParseHexBytes(std::string_view text);
