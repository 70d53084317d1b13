#pragma once

// The network-voting reminder of the trading view: collects four answers (the account's
// holdings, the meetings open for voting, the account's vote orders, the non-trading days of
// the conditional-order server) and, once all four have finished, offers the meetings of held
// securities the account has not voted on in CEditTipsDlg, on trading days only. The dialog
// is modeless and shown without taking the keyboard, so that keys the investor is typing into a
// field when it comes still land there; it goes once answered, or when the next reminder comes.
// The view hands it the answers and time-outs of its requests; the starter of a check fills the
// ids. UI thread.
#include "Business/Corvana/VoteReminder/VoteTipList.h"
#include "Common/Request/CTextTable.h"
#include "Platform/Win32Types.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CEditTipsDlg;
class CWnd;
class ITradeBusiWndManager;
struct TradeEventRecord;

class CVoteReminder {
public:
    // Answer kinds of the conditional-order server: its list of non-trading days, and its
    // refusal of a request.
    static constexpr WORD kHolidaysKind = 6151;
    static constexpr WORD kServerRefusalKind = 6100;
    static constexpr int kInputs = 4;

    struct SRequestIds {
        unsigned positions = 0;
        unsigned meetings = 0;
        unsigned voteOrders = 0;
        unsigned holidays = 0;
    };
    // Shows the dialog for the list; 0 when nothing was shown. Tests replace it.
    using ShowDialog = std::function<int(const std::vector<SVoteTipRecord>& list)>;

    // tipsPath: "VoteTips.ini" in the host's settings folder. view: the reply window and the
    // dialog's parent.
    CVoteReminder(ITradeBusiWndManager* manager, CWnd* view, std::string tipsPath, int dpi = 96);
    CVoteReminder(const CVoteReminder&) = delete;
    CVoteReminder& operator=(const CVoteReminder&) = delete;
    ~CVoteReminder();

    // A check starts a minute after a completed login or an account switch, once the screen has
    // settled,
    // and again as each half day of reminders begins (13:00:00, then 09:00:00 of the next day);
    // a check that does not finish is tried again half an hour on.
    static constexpr int kFirstCheckDelayMs = 60'000;
    static constexpr int kRetryDelayMs = 30 * 60'000;
    // Milliseconds from the server time (hhmmss) to the next half day's check.
    [[nodiscard]] static int MsToNextCheck(int hhmmss);

    // Asks for the four inputs again for the current account (the positions, the meetings and
    // the non-trading days; the vote orders follow the meetings), dropping a check still under
    // way. An input that cannot be asked for counts as finished.
    void Start();
    [[nodiscard]] SRequestIds& Ids() { return m_ids; }
    [[nodiscard]] bool OwnsRequest(unsigned id) const;
    // An answer to one of the four requests (else false and nothing happens).
    bool OnAnswer(const TradeEventRecord& record);
    // A time-out of one of the four: the input counts as finished.
    bool OnTimeout(unsigned id);
    void SetShowDialog(ShowDialog show) { m_show = std::move(show); }
    // Told the server time (hhmmss) each time a check has finished.
    void SetCheckedHandler(std::function<void(int hhmmss)> checked) { m_checked = std::move(checked); }

    // Cancels a vote-order query still pending and asks for the orders between the dates.
    void QueryVoteOrders(int beginDate, int endDate);
    [[nodiscard]] bool NeedsVoteReminder(const std::string& market, const std::string& voteCode, int begin,
                                         int end) const;
    [[nodiscard]] bool IsReminderDay(int yyyymmdd) const;
    void BuildVoteReminderList();
    // The dialog for the current account when its half day has not been reminded yet, shown
    // modelessly in place of one still open; 1 when shown, else 0.
    int ShowVoteReminder(const std::vector<SVoteTipRecord>& list);
    // The reminder on the screen, null when none is.
    [[nodiscard]] CEditTipsDlg* OpenDialog() const;

    [[nodiscard]] const std::vector<SVoteTipRecord>& List() const { return m_list; }
    [[nodiscard]] int StepsDone() const { return m_steps; }

private:
    void OnPositions(const TradeEventRecord& record);
    void OnMeetings(const TradeEventRecord& record);
    void OnVoteOrders(const TradeEventRecord& record);
    void OnHolidays(const TradeEventRecord& record);
    void StepDone();
    void ServerDateTime(int& date, int& time) const;
    void CloseDialog();

    ITradeBusiWndManager* m_manager;
    CWnd* m_view;
    std::string m_tipsPath;
    int m_dpi;
    SRequestIds m_ids;
    int m_steps = 0;
    CTextTable m_positions{10};
    CTextTable m_meetings{10};
    CTextTable m_voteOrders{10};
    std::set<std::string> m_holdings;    // market|code of every held position
    std::map<std::string, int> m_votes;  // market|code → latest vote date
    std::set<int> m_holidays;            // yyyymmdd
    std::vector<SVoteTipRecord> m_list;  // title record first
    ShowDialog m_show;
    std::function<void(int)> m_checked;
    std::unique_ptr<CEditTipsDlg> m_dialog;
    // Lets a deferred close know that this object still exists.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
