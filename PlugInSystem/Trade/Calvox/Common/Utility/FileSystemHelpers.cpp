#include "Common/Utility/FileSystemHelpers.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

// New folders get the usual permissions; the user's umask narrows them.
constexpr mode_t kFolderMode = 0777;

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Where the creatable components begin: after "//server/", after "/", or at the start.
std::size_t FixedPrefixLength(const std::string& path)
{
    if (path.size() >= 2 && path[0] == '/' && path[1] == '/') {
        const std::size_t serverEnd = path.find('/', 2);
        return serverEnd == std::string::npos ? path.size() : serverEnd + 1;
    }
    return !path.empty() && path[0] == '/' ? 1 : 0;
}

}  // namespace

BOOL FolderExists(const std::string& path)
{
    return !path.empty() && IsFolder(path);
}

BOOL CreateFolderTree(const std::string& path)
{
    if (path.empty())
        return FALSE;
    if (FolderExists(path))
        return TRUE;
    std::string full = path;
    if (full.back() != '/')
        full += '/';

    std::size_t end = FixedPrefixLength(full);
    while (end < full.size()) {
        const std::size_t slash = full.find('/', end);
        const bool emptyComponent = slash == end;  // "a//b"
        end = slash + 1;
        if (emptyComponent)
            continue;
        const std::string prefix = full.substr(0, slash);
        if (IsFolder(prefix))
            continue;
        // Somebody else may create the same folder at the same moment; that is no failure.
        if (::mkdir(prefix.c_str(), kFolderMode) != 0 && !(errno == EEXIST && IsFolder(prefix)))
            return FALSE;
    }
    return FolderExists(path);
}

BOOL FileExists(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}
