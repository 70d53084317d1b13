/*
 * Turns a comma-separated list of file names into one MD5 value over those files. The list comes
 * from the deployment settings or, when that yields no names, from the built-in default. Each name
 * goes into the digest followed by a zero byte, an 8-byte length and the content. A name that
 * leaves the folder or a file that cannot be read contributes a marker in place of length and
 * content, so a digest still results.
 */
#include "Services/Settings/ClientFilesDigest.h"

#include "Common/Utility/CDeploymentSettings.h"
#include "Platform/FileIo.h"

#include <cstdint>

namespace {

// Program files are a few megabytes; a cap keeps a stray huge file from exhausting memory.
constexpr std::size_t kMaxClientFileBytes = 512u * 1024u * 1024u;
// An empty file contributes length 0 instead, so a missing file and an empty one digest
// differently.
constexpr std::uint64_t kMissingMarker = ~std::uint64_t{0};

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool StaysInProgramFolder(std::string_view name)
{
    if (name.empty() || name.front() == '/')
        return false;
    // Whole parts are compared, so "a/../b" is refused while "a..b" passes.
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::string_view part = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (part == "..")
            return false;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return true;
}

// Least significant byte first whatever the host's byte order: 258 goes in as 02 01 and six zero
// bytes.
void UpdateUint64(CMd5& md5, std::uint64_t v)
{
    BYTE b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<BYTE>(v >> (8 * i));
    md5.Update(b, sizeof b);
}

}  // namespace

std::vector<std::string> SplitClientFilesList(std::string_view text)
{
    std::vector<std::string> files;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view name = Trim(text.substr(0, comma));
        if (!name.empty())
            files.emplace_back(name);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return files;
}

std::vector<std::string> ClientFilesList(const CDeploymentSettings& deployment)
{
    auto files = SplitClientFilesList(deployment.GetString(kClientFilesSection, kClientFilesKey));
    if (files.empty())
        files = SplitClientFilesList(kDefaultClientFiles);
    return files;
}

Md5Digest ComputeClientFilesDigest(const std::string& programFolder, const std::vector<std::string>& files)
{
    CMd5 md5;
    for (const std::string& name : files) {
        md5.Update(name);
        // The length is given explicitly because a string_view made from "\0" would be empty and
        // add nothing.
        md5.Update("\0", 1);
        std::string content;
        if (StaysInProgramFolder(name) && plat::ReadWholeFile(programFolder + name, content, kMaxClientFileBytes)) {
            UpdateUint64(md5, content.size());
            md5.Update(content);
        } else {
            UpdateUint64(md5, kMissingMarker);
        }
    }
    return md5.Final();
}
