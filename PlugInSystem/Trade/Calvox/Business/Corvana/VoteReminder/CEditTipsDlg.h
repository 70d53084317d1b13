#pragma once

// "网络投票提醒": the meetings of held securities the account has not voted on yet, with
// "前往投票", which opens the voting window, and "取消". The dialog reads "VoteTips.ini" when it
// is made and writes it back when its window goes, so a prompt counts only once it was shown.
// It comes by itself while the investor may be typing elsewhere: it shows without taking the
// keyboard (a click into it gives it the keyboard). UI thread.
#include "Business/Corvana/VoteReminder/CVoteTipsPrompts.h"
#include "Business/Corvana/VoteReminder/VoteTipList.h"
#include "Platform/Widgets/CDialog.h"

#include <functional>
#include <string>
#include <vector>

class ITradeBusiWndManager;
class QTextEdit;

class CEditTipsDlg final : public CDialog {
public:
    static constexpr int kTemplateId = 7060;
    static constexpr int kTextId = 7084;
    static constexpr const char* kVotingPath = "\\股票\\网络投票\\投票";

    // tipsPath: "VoteTips.ini"; serverDate: yyyymmdd, the day the flags are valid for;
    // manager: opens the voting window (null: the button only closes).
    CEditTipsDlg(std::string tipsPath, int serverDate, ITradeBusiWndManager* manager, CWnd* parent = nullptr,
                 int dpi = 96);
    ~CEditTipsDlg() override;

    // Whether account is to be reminded at time (hhmmss); records the prompt when so.
    [[nodiscard]] bool ShouldPrompt(const std::string& account, int time);
    // The text becomes the list's lines when it holds more than its title record.
    void SetTipRecords(const std::vector<SVoteTipRecord>& records);
    // Told when either button or the close box has ended the dialog (its window is hidden then,
    // not yet gone).
    void SetEndHandler(std::function<void()> ended) { m_ended = std::move(ended); }

    [[nodiscard]] const std::string& Text() const { return m_text; }
    [[nodiscard]] const CVoteTipsPrompts& Prompts() const { return m_prompts; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;

private:
    std::string m_text;
    std::string m_tipsPath;
    std::string m_account;
    CVoteTipsPrompts m_prompts;
    int m_serverDate;
    ITradeBusiWndManager* m_manager;
    int m_dpi;
    QTextEdit* m_textEdit = nullptr;
    std::function<void()> m_ended;
};
