/*
 * Decides whether today is a prompting day by comparing the server's date with two dates kept per
 * fund account in an ini file. A true answer also stores today as the last prompt, so asking is
 * not free of effect: a second call on the same day gives false.
 */
#include "Business/Corvana/CapitalFlow/CPolicyTracePlan.h"

#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"
#include "Platform/ProfileFile.h"
#include "Services/Utility/CYmdDate.h"

namespace {

constexpr const char* kFirst = "FIRSTDATE";
constexpr const char* kLast = "LASTDATE";
constexpr unsigned kDailyDays = 7;
constexpr unsigned kLastDay = 30;
constexpr unsigned kBlockDays = 7;

// Calendar days from one date to a later one; a start in the future gives a very large count,
// so it never prompts.
unsigned DaysFrom(int from, int to)
{
    return static_cast<unsigned>(CYmdDate(to).DaysSince(CYmdDate(from)));
}

}  // namespace

CPolicyTracePlan::CPolicyTracePlan(ITradeBusiWndManager* manager, const std::string& appDir)
    : m_manager(manager), m_path(appDir + "Settings/PolicyTracePlan.ini")
{
}

bool CPolicyTracePlan::ShouldPromptToday()
{
    const SAccountInfo* account = m_manager != nullptr ? m_manager->GetCurrentAccount() : nullptr;
    if (account == nullptr || account->RecordCount() < 1)
        return false;
    m_section = std::to_string(account->LoginRecord(0).fundAccount);
    int today = 0;
    int time = 0;
    m_manager->GetServerDateTime(&today, &time);
    const std::string todayText = std::to_string(today);

    const int first = plat::GetProfileInt(m_path, m_section, kFirst, 0);
    // No first date means this account was never prompted: today becomes day 0 and also the last
    // prompt.
    if (first == 0) {
        (void)plat::WriteProfileString(m_path, m_section, kFirst, todayText);
        (void)plat::WriteProfileString(m_path, m_section, kLast, todayText);
        return true;
    }
    const int last = plat::GetProfileInt(m_path, m_section, kLast, 0);
    if (last == today)
        return false;
    const unsigned days = DaysFrom(first, today);
    // Past day 7 the whole-number quotients by 7 are compared. After a prompt on day 7 (block 1),
    // day 13 is still block 1 and is refused, while day 14 is block 2 and prompts.
    if (days > kDailyDays && (days > kLastDay || DaysFrom(first, last) / kBlockDays == days / kBlockDays))
        return false;
    (void)plat::WriteProfileString(m_path, m_section, kLast, todayText);
    return true;
}
