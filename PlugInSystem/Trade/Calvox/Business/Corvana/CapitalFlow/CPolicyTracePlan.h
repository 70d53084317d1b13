#pragma once

// How often an unsigned customer is asked to sign the flow agreement after a login: once a day
// from the first prompt (day 0) to day 7, then once in each block of seven days counted from
// the first prompt, never after day 30. "Settings/PolicyTracePlan.ini" keeps FIRSTDATE and
// LASTDATE (yyyymmdd) in a section per fund account. UI thread.
#include <string>

class ITradeBusiWndManager;

class CPolicyTracePlan {
public:
    // appDir: the program folder, ending with '/'.
    CPolicyTracePlan(ITradeBusiWndManager* manager, const std::string& appDir);

    // Whether to prompt today (the server's date) for the current account's fund account;
    // records the prompt when so. False without an account or a shareholder record.
    [[nodiscard]] bool ShouldPromptToday();

    [[nodiscard]] const std::string& Path() const { return m_path; }

private:
    ITradeBusiWndManager* m_manager;
    std::string m_path;
    std::string m_section;
};
