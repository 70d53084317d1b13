/*
 * Keeps the log by rewriting it whole: Append reads the current file, adds the entry and writes
 * everything back under one mutex shared by all instances.
 */
#include "Channel/Kyvern/Terminal/CTradeErrorLog.h"

#include "Platform/FileIo.h"
#include "Platform/Folders.h"

#include <sys/stat.h>

#include <mutex>

namespace {

// Helpers of several channels may write at once; entries must not overwrite each other.
std::mutex g_logMutex;

}  // namespace

CTradeErrorLog::CTradeErrorLog(std::string folder)
    : m_path((folder.empty() ? plat::ProgramFolder() : std::move(folder)) + kFileName)
{
}

bool CTradeErrorLog::Append(std::string_view text) const
{
    if (text.empty())
        return true;
    std::lock_guard lock(g_logMutex);
    std::string content;
    struct stat st {};
    // A file of exactly 10,485,760 bytes is still kept and extended; the next entry then starts a
    // new one.
    if (::stat(m_path.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_size) <= kRollBytes) {
        if (!plat::ReadWholeFile(m_path, content, kRollBytes))
            content.clear();
    }
    content.append(text);
    content.push_back('\n');
    return plat::WriteFileAtomic(m_path, content);
}
