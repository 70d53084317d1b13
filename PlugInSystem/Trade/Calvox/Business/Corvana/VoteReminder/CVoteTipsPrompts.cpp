/*
 * Keeps, for each account text, whether its morning and afternoon reminders were given, and moves
 * that map to and from an ini file. Load replaces the map with what the file holds, ShouldPrompt
 * both decides and records in memory, and Save writes the map out. A reminder recorded by
 * ShouldPrompt therefore outlasts the run only if Save is called afterwards.
 */
#include "Business/Corvana/VoteReminder/CVoteTipsPrompts.h"

#include "Platform/AsciiCase.h"
#include "Platform/ProfileFile.h"

#include <algorithm>

namespace {

constexpr const char* kCommon = "Common";
constexpr const char* kCount = "AccountCount";
constexpr const char* kSectionPrefix = "Account";
// The afternoon reminder runs from 13:00:00 to 15:00:00 inclusive; the market has closed after.
constexpr int kAfternoonStart = 130000;
constexpr int kAfternoonEnd = 150000;
// Section numbers up to the largest count an int holds.
constexpr std::size_t kMaxIndexDigits = 9;

}  // namespace

void CVoteTipsPrompts::Load(const std::string& path, int serverDate)
{
    // Cleared before the count is read, so a count of zero or less leaves no accounts from an
    // earlier load.
    m_accounts.clear();
    const int count = plat::GetProfileInt(path, kCommon, kCount, 0);
    if (count <= 0)
        return;
    // Walks the sections there are rather than the count, which may claim more than the file
    // holds (a missing section would read as account "0").
    for (const std::string& section : plat::GetProfileSectionNames(path)) {
        const std::size_t prefix = std::char_traits<char>::length(kSectionPrefix);
        // Takes the prefix in any letter case followed by 1 to 9 digits without a leading zero:
        // "Account12" passes, "Account", "Account01" and "Account1x" do not. The length tests come
        // first, which keeps section[prefix] in range and the number small enough for std::stoi.
        if (section.size() <= prefix || section.size() > prefix + kMaxIndexDigits ||
            !plat::EqualsNoCase(section.substr(0, prefix), kSectionPrefix) || section[prefix] == '0' ||
            !std::all_of(section.begin() + prefix, section.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        if (std::stoi(section.substr(prefix)) > count)
            continue;
        const std::string account = plat::GetProfileString(path, section, "Id", "");
        if (account.empty())
            continue;
        SShown shown;
        // On another date both flags stay false, but the account is still entered, so ShouldPrompt
        // treats it as known and does not remind it after 15:00.
        if (plat::GetProfileInt(path, section, "PromptDate", 0) == serverDate) {
            shown.morning = plat::GetProfileInt(path, section, "VoteShowAM", 0) == 1;
            shown.afternoon = plat::GetProfileInt(path, section, "VoteShowPM", 0) == 1;
        }
        // emplace keeps an existing entry, so of two sections with the same Id the first one read
        // wins.
        m_accounts.emplace(account, shown);
    }
}

bool CVoteTipsPrompts::Save(const std::string& path, int serverDate) const
{
    bool ok = plat::WriteProfileString(path, kCommon, kCount, std::to_string(m_accounts.size()));
    int index = 0;
    for (const auto& [account, shown] : m_accounts) {
        const std::string section = kSectionPrefix + std::to_string(++index);
        // The write stands before "&& ok" so that one failed write does not skip the rest; the
        // result is still false.
        ok = plat::WriteProfileString(path, section, "Id", account) && ok;
        ok = plat::WriteProfileString(path, section, "PromptDate", std::to_string(serverDate)) && ok;
        ok = plat::WriteProfileString(path, section, "VoteShowAM", shown.morning ? "1" : "0") && ok;
        ok = plat::WriteProfileString(path, section, "VoteShowPM", shown.afternoon ? "1" : "0") && ok;
    }
    return ok;
}

bool CVoteTipsPrompts::ShouldPrompt(const std::string& account, int time)
{
    if (account.empty())
        return false;
    const bool morning = time < kAfternoonStart;
    // 125959 is morning, 130000 and 150000 are afternoon, and 150001 is neither.
    const bool afternoon = !morning && time <= kAfternoonEnd;
    const auto found = m_accounts.find(account);
    if (found == m_accounts.end()) {
        if (morning || afternoon)
            m_accounts.emplace(account, SShown{morning, afternoon});
        return true;
    }
    // After 15:00 this refers to the afternoon flag, but the next test returns before it can be
    // changed.
    bool& flag = morning ? found->second.morning : found->second.afternoon;
    if ((!morning && !afternoon) || flag)
        return false;
    flag = true;
    return true;
}
