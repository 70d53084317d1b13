#include "Business/Corvana/VoteReminder/CVoteReminder.h"

#include "Business/Corvana/VoteReminder/CEditTipsDlg.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Request/CRequestTable.h"
#include "Platform/CWnd.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "Platform/Widgets/WindowActivation.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace {

// A reminder that comes while a modal box or dialog runs would stand over it where the modal window
// blocks every click on it, and hide that window's own buttons: it stays hidden until no modal
// window is left, then shows (still without taking the keyboard). Owned by the reminder's window.
class CShowWhenNoModal final : public QObject {
public:
    CShowWhenNoModal(QWidget* reminder, QWidget* modal) : QObject(reminder), m_reminder(reminder) { Watch(modal); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_modal && event->type() == QEvent::Hide)
            QMetaObject::invokeMethod(
                this, [this] { Next(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void Watch(QWidget* modal)
    {
        m_modal = modal;
        modal->installEventFilter(this);
        connect(
            modal, &QObject::destroyed, this, [this] { Next(); }, Qt::QueuedConnection);
    }

    void Next()
    {
        if (m_done)
            return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal != m_reminder) {
            if (modal != m_modal) {
                if (m_modal != nullptr)
                    m_modal->removeEventFilter(this);
                Watch(modal);
            }
            return;
        }
        m_done = true;
        if (m_modal != nullptr)
            m_modal->removeEventFilter(this);
        // Made while the modal window ran, it lies under every window raised since.
        plat::ShowUnasked(m_reminder);
        deleteLater();
    }

    QWidget* m_reminder;
    QPointer<QWidget> m_modal;
    bool m_done = false;
};

// Positions come in pages of this many rows; a full page asks for the next.
constexpr int kPositionPage = 100;
// Vote orders are looked for from the first meeting on, but no further back than this.
constexpr int kVoteLookBackDays = 99;
constexpr std::size_t kHolidayCountOffset = 16;  // also the holiday request's zero body
constexpr std::size_t kHolidayDatesOffset = 20;

std::string Cell(const CTextTable& table, int row, const char* name)
{
    const char* value = table.GetValue(row, name);
    return value != nullptr ? value : "";
}

int IntCell(const CTextTable& table, int row, const char* name)
{
    return std::atoi(Cell(table, row, name).c_str());
}

QDate DateOf(int yyyymmdd)
{
    return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

int ValueOf(const QDate& date)
{
    return date.year() * 10000 + date.month() * 100 + date.day();
}

std::uint32_t ReadU32(const BYTE* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

CVoteReminder::CVoteReminder(ITradeBusiWndManager* manager, CWnd* view, std::string tipsPath, int dpi)
    : m_manager(manager), m_view(view), m_tipsPath(std::move(tipsPath)), m_dpi(dpi), m_list{VoteTipTitleRecord()}
{
    m_show = [this](const std::vector<SVoteTipRecord>& list) { return ShowVoteReminder(list); };
}

CVoteReminder::~CVoteReminder()
{
    CloseDialog();
}

int CVoteReminder::MsToNextCheck(int hhmmss)
{
    const int now = hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
    constexpr int kAfternoon = 13 * 3600;
    constexpr int kMorning = 9 * 3600;
    constexpr int kDay = 24 * 3600;
    const int next = now < kAfternoon ? kAfternoon : kDay + kMorning;
    return (next - now) * 1000;
}

void CVoteReminder::Start()
{
    if (m_manager == nullptr || m_view == nullptr || m_manager->GetCurrentAccount() == nullptr)
        return;
    for (unsigned* slot : {&m_ids.positions, &m_ids.meetings, &m_ids.voteOrders, &m_ids.holidays})
        if (*slot != 0)
            m_manager->CancelRequest(slot);
    m_ids = {};
    m_steps = 0;
    m_positions.RemoveAll();  // the pages of this check only; the holdings map keeps growing
    const HWND window = m_view->GetSafeHwnd();
    int failed = 0;
    m_manager->SendPositionQuery(&m_ids.positions, window, "");
    failed += m_ids.positions == 0 ? 1 : 0;
    CRequestTable meetings("440001");
    meetings.BeginRow();
    for (const char* field : {"market", "companycode", "votecode"})
        meetings.AddField(field, "");
    meetings.EndRow();
    if (!SendTextTableRequest(*m_manager, meetings, &m_ids.meetings, window) || m_ids.meetings == 0)
        ++failed;
    const std::array<BYTE, kHolidayCountOffset> holidays{};
    if (m_manager->SendRequestDefault(&m_ids.holidays, kHolidaysKind, holidays.data(),
                                      static_cast<unsigned>(holidays.size()), window) == FALSE ||
        m_ids.holidays == 0)
        ++failed;
    // The meetings' own step stands for the vote orders when the meetings could not be asked.
    for (int i = 0; i < failed; ++i)
        StepDone();
}

bool CVoteReminder::OwnsRequest(unsigned id) const
{
    return id != 0 && (id == m_ids.positions || id == m_ids.meetings || id == m_ids.voteOrders || id == m_ids.holidays);
}

bool CVoteReminder::OnTimeout(unsigned id)
{
    if (!OwnsRequest(id))
        return false;
    for (unsigned* slot : {&m_ids.positions, &m_ids.meetings, &m_ids.voteOrders, &m_ids.holidays})
        if (*slot == id)
            *slot = 0;
    StepDone();
    return true;
}

bool CVoteReminder::OnAnswer(const TradeEventRecord& record)
{
    const unsigned id = record.requestId;
    if (!OwnsRequest(id))
        return false;
    if (id == m_ids.holidays) {
        if (record.functionCode == kHolidaysKind || record.functionCode == kServerRefusalKind)
            OnHolidays(record);
        return true;
    }
    if (record.functionCode != RequestKindTextTable || record.data == nullptr)
        return true;
    if (id == m_ids.positions)
        OnPositions(record);
    else if (id == m_ids.meetings)
        OnMeetings(record);
    else if (id == m_ids.voteOrders)
        OnVoteOrders(record);
    return true;
}

void CVoteReminder::OnPositions(const TradeEventRecord& record)
{
    std::string function;
    const int rowsBefore = m_positions.GetRowCount();
    (void)m_manager->ParseAnswer(record.data, &function, &m_positions, TRUE);
    const int dataRows = m_positions.GetRowCount() - 1;
    if (function == "410503" && m_positions.GetRowCount() != rowsBefore && dataRows > 0 &&
        dataRows % kPositionPage == 0) {
        const std::string next = Cell(m_positions, dataRows, "poststr");
        if (!next.empty()) {
            m_manager->SendPositionQuery(&m_ids.positions, m_view->GetSafeHwnd(), next.c_str());
            return;
        }
    }
    // A parse failure still completes the input with the rows held.
    for (int row = 1; row <= dataRows; ++row)
        m_holdings.insert(Cell(m_positions, row, "market") + "|" + Cell(m_positions, row, "stkcode"));
    StepDone();
}

void CVoteReminder::OnMeetings(const TradeEventRecord& record)
{
    std::string function;
    (void)m_manager->ParseAnswer(record.data, &function, &m_meetings, FALSE);
    const int dataRows = m_meetings.GetRowCount() - 1;
    if (function == "440001" && dataRows > 0) {
        int first = IntCell(m_meetings, 1, "meetingdatebegin");
        for (int row = 2; row <= dataRows; ++row)
            first = std::min(first, IntCell(m_meetings, row, "meetingdatebegin"));
        int date = 0;
        int time = 0;
        ServerDateTime(date, time);
        const int back = ValueOf(DateOf(date).addDays(-kVoteLookBackDays));
        // The orders up to today: a vote placed after a fixed end date would go unseen and the
        // investor be reminded of a meeting already voted on.
        QueryVoteOrders(std::max(back, first), date);
    }
    StepDone();
}

void CVoteReminder::OnVoteOrders(const TradeEventRecord& record)
{
    std::string function;
    (void)m_manager->ParseAnswer(record.data, &function, &m_voteOrders, FALSE);
    if (function == "440103")
        for (int row = 1; row < m_voteOrders.GetRowCount(); ++row) {
            int& latest = m_votes[Cell(m_voteOrders, row, "market") + "|" + Cell(m_voteOrders, row, "stkcode")];
            latest = std::max(latest, IntCell(m_voteOrders, row, "orderdate"));
        }
    StepDone();
}

void CVoteReminder::OnHolidays(const TradeEventRecord& record)
{
    m_ids.holidays = 0;
    if (record.functionCode == kHolidaysKind && record.data != nullptr && record.dataLength >= 0 &&
        static_cast<std::size_t>(record.dataLength) >= kHolidayDatesOffset) {
        const std::size_t length = static_cast<std::size_t>(record.dataLength);
        const std::size_t count = ReadU32(record.data + kHolidayCountOffset);
        // No more dates than the answer holds.
        const std::size_t present = std::min(count, (length - kHolidayDatesOffset) / 4);
        for (std::size_t i = 0; i < present; ++i)
            m_holidays.insert(static_cast<int>(ReadU32(record.data + kHolidayDatesOffset + 4 * i)));
    }
    StepDone();
}

void CVoteReminder::StepDone()
{
    // The check runs once all four inputs have finished, whichever finished last.
    if (++m_steps < kInputs)
        return;
    m_steps = 0;
    int date = 0;
    int time = 0;
    ServerDateTime(date, time);
    if (m_checked)
        m_checked(time);
    if (!IsReminderDay(date))
        return;
    BuildVoteReminderList();
    (void)m_show(m_list);
    m_list.resize(1);
}

void CVoteReminder::ServerDateTime(int& date, int& time) const
{
    if (m_manager != nullptr)
        m_manager->GetServerDateTime(&date, &time);
}

void CVoteReminder::QueryVoteOrders(int beginDate, int endDate)
{
    if (m_manager == nullptr)
        return;
    if (m_ids.voteOrders != 0)
        m_manager->CancelRequest(&m_ids.voteOrders);
    CRequestTable table("440103");
    table.BeginRow();
    table.AddIntField("begindate", beginDate);
    table.AddIntField("enddate", endDate);
    table.EndRow();
    (void)SendTextTableRequest(*m_manager, table, &m_ids.voteOrders,
                               m_view != nullptr ? m_view->GetSafeHwnd() : kNullHwnd);
}

bool CVoteReminder::NeedsVoteReminder(const std::string& market, const std::string& voteCode, int begin, int end) const
{
    const std::string key = market + "|" + voteCode;
    if (m_holdings.count(key) == 0)
        return false;
    const auto vote = m_votes.find(key);
    return vote == m_votes.end() || vote->second < begin || vote->second > end;
}

bool CVoteReminder::IsReminderDay(int yyyymmdd) const
{
    const QDate date = DateOf(yyyymmdd);
    return date.isValid() && m_holidays.count(yyyymmdd) == 0 && date.dayOfWeek() < Qt::Saturday;
}

void CVoteReminder::BuildVoteReminderList()
{
    for (int row = 1; row < m_meetings.GetRowCount(); ++row) {
        const std::string market = Cell(m_meetings, row, "market");
        const std::string code = Cell(m_meetings, row, "votecode");
        if (NeedsVoteReminder(market, code, IntCell(m_meetings, row, "meetingdatebegin"),
                              IntCell(m_meetings, row, "meetingdateend")))
            m_list.push_back(
                {Cell(m_meetings, row, "companyinfo"), code, Cell(m_meetings, row, "meetingdatebegin"), market});
    }
}

int CVoteReminder::ShowVoteReminder(const std::vector<SVoteTipRecord>& list)
{
    if (list.size() < 2 || m_manager == nullptr)
        return 0;
    // One still open gives way first: what it recorded is written before the new one reads it.
    CloseDialog();
    int date = 0;
    int time = 0;
    ServerDateTime(date, time);
    auto dialog = std::make_unique<CEditTipsDlg>(m_tipsPath, date, m_manager, m_view, m_dpi);
    const SAccountInfo* account = m_manager->GetCurrentAccount();
    if (account == nullptr)
        return 0;
    if (!dialog->ShouldPrompt(account->AccountText(), time))
        return 0;
    dialog->SetTipRecords(list);
    // Answered, it goes once its button's click is over (a later reminder may have taken its
    // place by then); a view without a widget keeps it hidden until the next one.
    const CEditTipsDlg* shown = dialog.get();
    dialog->SetEndHandler([this, shown, alive = std::weak_ptr<bool>(m_alive)] {
        if (QWidget* view = CWidgetWnd::WidgetOf(m_view))
            QMetaObject::invokeMethod(
                view,
                [this, shown, alive] {
                    if (!alive.expired() && m_dialog.get() == shown)
                        CloseDialog();
                },
                Qt::QueuedConnection);
    });
    if (!dialog->Create())
        return 0;
    m_dialog = std::move(dialog);
    QWidget* reminder = m_dialog->GetWidget();
    QWidget* modal = QApplication::activeModalWidget();
    if (reminder != nullptr && modal != nullptr && modal != reminder) {
        reminder->hide();
        new CShowWhenNoModal(reminder, modal);
    }
    return 1;
}

CEditTipsDlg* CVoteReminder::OpenDialog() const
{
    return m_dialog != nullptr && m_dialog->IsWindowVisible() ? m_dialog.get() : nullptr;
}

void CVoteReminder::CloseDialog()
{
    if (m_dialog == nullptr)
        return;
    // Its window goes first, while the dialog is whole, and writes the prompts it recorded.
    m_dialog->DestroyWindow();
    m_dialog.reset();
}
