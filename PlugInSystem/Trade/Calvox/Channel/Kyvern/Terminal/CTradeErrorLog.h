#pragma once

// The channel library's error log "TradeErrorLog.dat" in the program folder: one line per
// entry, appended. A file past 10 MiB is started afresh so the log never grows without end.
#include <cstdint>
#include <string>
#include <string_view>

class CTradeErrorLog final {
public:
    static constexpr const char* kFileName = "TradeErrorLog.dat";
    static constexpr std::uint64_t kRollBytes = 10'485'760;

    // The log in folder (ending with '/'); the program folder when empty.
    explicit CTradeErrorLog(std::string folder = {});

    // any thread. Appends text and "\n"; an empty text writes nothing. The file is rewritten
    // whole through the platform's crash-safe write, so an entry is either in or not.
    bool Append(std::string_view text) const;

    [[nodiscard]] const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
