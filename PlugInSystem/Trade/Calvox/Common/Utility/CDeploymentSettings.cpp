/*
 * Reads values from one profile file, whose path is fixed when the object is made, and turns hex
 * texts into bytes. GetHexBytes fetches its text through GetString and has ParseHexBytes decode
 * it.
 */
#include "Common/Utility/CDeploymentSettings.h"
#include "Platform/HexDigits.h"

#include "Platform/Folders.h"
#include "Platform/ProfileFile.h"

#include <sys/stat.h>

CDeploymentSettings CDeploymentSettings::ForProgram()
{
    // The two parts are joined as they are, with no separator added.
    return CDeploymentSettings(plat::ProgramFolder() + kRelativePath);
}

CDeploymentSettings CDeploymentSettings::FromFile(std::string path)
{
    return CDeploymentSettings(std::move(path));
}

bool CDeploymentSettings::Exists() const
{
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts, but a folder does not.
    return ::stat(m_path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string CDeploymentSettings::GetString(std::string_view section, std::string_view key,
                                           std::string_view defaultValue) const
{
    return plat::GetProfileString(m_path, section, key, defaultValue);
}

std::optional<std::vector<BYTE>> CDeploymentSettings::GetHexBytes(std::string_view section, std::string_view key,
                                                                  std::size_t expectedBytes) const
{
    // A value that cannot be a hex text tells a missing key from an empty one.
    static constexpr std::string_view kMissing = "\x01missing";
    const std::string text = GetString(section, key, kMissing);
    if (text == kMissing)
        return std::nullopt;
    auto bytes = ParseHexBytes(text);
    // An expected size of 0 accepts any length, including the empty result of an empty value.
    if (!bytes || (expectedBytes != 0 && bytes->size() != expectedBytes))
        return std::nullopt;
    return bytes;
}

std::optional<std::vector<BYTE>> ParseHexBytes(std::string_view text)
{
    std::vector<BYTE> bytes;
    // Holds the first digit of a pair, or -1 between pairs. Blanks do not reset it, so "A 1" gives
    // the one byte 0xA1.
    int high = -1;
    for (const char c : text) {
        if (c == ' ' || c == '\t')
            continue;
        const int v = plat::HexDigitValue(c);
        if (v < 0)
            return std::nullopt;
        if (high < 0) {
            high = v;
        } else {
            bytes.push_back(static_cast<BYTE>((high << 4) | v));
            high = -1;
        }
    }
    // An odd number of digits leaves half a byte, so the whole text is refused.
    if (high >= 0)
        return std::nullopt;
    return bytes;
}
