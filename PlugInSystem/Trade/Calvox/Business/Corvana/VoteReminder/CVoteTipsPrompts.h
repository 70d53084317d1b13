#pragma once

// Which fund accounts were reminded of shareholder meetings in which half of the trading day:
// at most once in the morning (before 13:00) and once in the afternoon (13:00 to 15:00), kept
// across runs in "VoteTips.ini" for one server date. UI thread.
//
// File: [Common] AccountCount=n, then [Account1] .. [Accountn] with Id (the account text),
// PromptDate (yyyymmdd of the save), VoteShowAM and VoteShowPM (1 shown, 0 not).
#include <map>
#include <string>

class CVoteTipsPrompts {
public:
    struct SShown {
        bool morning = false;
        bool afternoon = false;
        bool operator==(const SShown&) const = default;
    };

    // Reads the file; flags of another date than serverDate read as not shown. Only the
    // account sections present are taken, however many the count claims, and each account
    // text is taken whole.
    void Load(const std::string& path, int serverDate);
    // Writes every account in ascending order of its text as of serverDate. Sections above the
    // new count stay in the file; Load never reads them.
    bool Save(const std::string& path, int serverDate) const;

    // Whether to remind account now (time hhmmss) and, when so, records it for its half day.
    // After 15:00 an account already known is not reminded; one never seen is, every time,
    // and is not recorded.
    [[nodiscard]] bool ShouldPrompt(const std::string& account, int time);

    [[nodiscard]] const std::map<std::string, SShown>& Accounts() const { return m_accounts; }
    void Clear() { m_accounts.clear(); }

private:
    std::map<std::string, SShown> m_accounts;
};
