#include "Business/Corvana/Logs/CSessionLogs.h"

#include "Common/Utility/FileSystemHelpers.h"
#include "Platform/GbkCodec.h"
#include "Services/Utility/CRawFile.h"
#include "Services/Utility/FileOpenFlags.h"

#include <utility>

namespace {

// Appends bytes to the file in one write: an entry is never split by another writer's.
void AppendToFile(const std::string& path, const std::string& bytes)
{
    CRawFile file;
    constexpr UINT kAppendFlags = FileOpenFlags::modeWrite | FileOpenFlags::modeCreate | FileOpenFlags::modeNoTruncate |
                                  FileOpenFlags::shareDenyNone;
    if (!file.Open(path.c_str(), kAppendFlags) || !file.Seek(0, 0, 2))
        return;
    (void)file.Write(bytes.data(), static_cast<DWORD>(bytes.size()));
    (void)file.Close();
}

std::string DateTimeText(int date, int time)
{
    return std::to_string(date) + '-' + std::to_string(time);
}

}  // namespace

CSessionLogs::CSessionLogs(ServerDateTime serverDateTime, std::function<bool()> diagnosticsOn)
    : m_serverDateTime(std::move(serverDateTime)), m_diagnosticsOn(std::move(diagnosticsOn))
{
}

void CSessionLogs::SetUpLogFolder(const std::string& programFolder)
{
    m_folder = programFolder + "LOG/";
    (void)CreateFolderTree(m_folder);
}

std::string CSessionLogs::DailyLogPath(int date) const
{
    return m_folder + "Log-" + std::to_string(date) + ".txt";
}

std::string CSessionLogs::FundIdChangeLogPath(int date) const
{
    return m_folder + "FundIDChangeLog-" + std::to_string(date) + ".txt";
}

bool CSessionLogs::FolderUsable() const
{
    // A folder deleted after start-up is not made again: the entry is skipped.
    return m_folder.size() >= kMinFolderLength && FolderExists(m_folder);
}

void CSessionLogs::WriteLog(std::string_view text)
{
    // The switch is asked first, so that a log that is off costs no server-time request.
    if (!m_diagnosticsOn || !m_diagnosticsOn() || !FolderUsable() || !m_serverDateTime)
        return;
    int date = 0;
    int time = 0;
    m_serverDateTime(&date, &time);
    std::string line = DateTimeText(date, time) + " : ";
    // The line, its line feed included, fits the fixed line buffer beside its terminator. The
    // text is cut to make room for the line feed, so the next entry still starts on a line of
    // its own; a character is never split. (The stamp is a few dozen bytes at most.)
    const std::size_t room = static_cast<std::size_t>(kMaxLineBytes) - 2 - line.size();
    line.append(text.substr(0, plat::Utf8PrefixLength(text, room)));
    line.push_back('\n');
    AppendToFile(DailyLogPath(date), line);
}

void CSessionLogs::LogFundIdChange(std::string_view text, std::span<const SFundIdLogRecord> records)
{
    if (records.empty() || records.size() > kMaxLoginRecords || !FolderUsable() ||
        !FileExists(m_folder + kMarkerFileName) || !m_serverDateTime)
        return;
    int date = 0;
    int time = 0;
    m_serverDateTime(&date, &time);
    std::string block(text);
    block += "     " + DateTimeText(date, time) + '\n';
    for (const SFundIdLogRecord& record : records) {
        block.append(record.secuid);
        block += '-' + std::to_string(record.fundAccount) + '\n';
    }
    AppendToFile(FundIdChangeLogPath(date), block);
}
