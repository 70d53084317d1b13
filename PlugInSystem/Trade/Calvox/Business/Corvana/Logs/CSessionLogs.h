#pragma once

// The central object's two plain-text logs in the log folder beside the program, stamped with
// the server's date and time (not the local clock):
// - the daily diagnostic log "Log-yyyymmdd.txt", written while the use-test-log switch is on;
// - the fund-account change log "FundIDChangeLog-yyyymmdd.txt", written while the marker file
//   "OpenFundIDLog.ini" exists in the log folder.
// Each entry opens, appends and closes its file; every failure skips the entry silently.
// Callers hand over only the texts the log is meant for: never a password, a request buffer
// or another credential. UI thread only.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

// One login record of an account, as the change log lists it.
struct SFundIdLogRecord {
    std::string_view secuid;
    std::int64_t fundAccount = 0;
};

class CSessionLogs {
public:
    // The server's date (yyyymmdd) and time (hhmmss); may wait for the server's answer.
    using ServerDateTime = std::function<void(int* date, int* time)>;

    static constexpr const char* kMarkerFileName = "OpenFundIDLog.ini";
    // The fixed buffer a daily-log line is built in, terminator included: a line, its line
    // feed included, has at most kMaxLineBytes - 1 bytes; a longer text is cut.
    static constexpr int kMaxLineBytes = 40960;
    // The accounts the change log lists have 1 to 99 login records.
    static constexpr std::size_t kMaxLoginRecords = 99;
    // A shorter folder text is no usable folder (none was set yet).
    static constexpr std::size_t kMinFolderLength = 10;

    // diagnosticsOn tells the use-test-log switch at the moment of an entry.
    CSessionLogs(ServerDateTime serverDateTime, std::function<bool()> diagnosticsOn);

    // The folder "LOG/" in the program folder (which ends with '/'); created there and then.
    // Until a folder is set nothing is written.
    void SetUpLogFolder(const std::string& programFolder);
    void SetLogFolder(std::string folder) { m_folder = std::move(folder); }
    [[nodiscard]] std::string GetLogFolder() const { return m_folder; }

    // One line "date-time : text" in the daily log.
    void WriteLog(std::string_view text);
    // One block in the change log: the text with the server's date and time, then a line per
    // login record. Nothing for no records or more than kMaxLoginRecords.
    void LogFundIdChange(std::string_view text, std::span<const SFundIdLogRecord> records);

    [[nodiscard]] std::string DailyLogPath(int date) const;
    [[nodiscard]] std::string FundIdChangeLogPath(int date) const;

private:
    [[nodiscard]] bool FolderUsable() const;

    ServerDateTime m_serverDateTime;
    std::function<bool()> m_diagnosticsOn;
    std::string m_folder;
};
