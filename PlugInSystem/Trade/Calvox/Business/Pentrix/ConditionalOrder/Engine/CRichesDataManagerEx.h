#pragma once

// The conditional-order data manager: it registers the user with the conditional-order
// server, sets the server clock and the holidays, downloads funds, holdings, trades, delivery
// slips, group status, execution records and the market static data, asks for the user's
// conditional-order right, and answers lookups on what it holds. Every answer reaches it
// through its hidden progress window, which is the reply window of all its requests.
//
// UI thread only. The downloads are polling waits that run the thread's event loop, so
// answers, timers and user input are handled while they run.
#include "Business/Pentrix/ConditionalOrder/Engine/AccountDataRecords.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CMarketStaticData.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyRightQuery.h"
#include "Common/Controls/IDownloadProgressOwner.h"
#include "Common/Request/CTextTable.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CDlgDownloadProgress;
class CPolicyClock;
class CPolicyGroupManager;
class CRichesManagerSetting;
class CTradeCalendar;
class ITradeBusiWndManager;
struct TradeEventRecord;

// The steps of the refresh download.
enum class EDownloadState : int {
    FundsRequested = 0,
    FundsDone = 1,
    HoldingsRequested = 2,
    HoldingsDone = 3,
    TodayTradesRequested = 4,
    TodayTradesDone = 5,
    HistoryRequested = 6,
    HistoryDone = 7,
    DeliveryRequested = 8,
    DeliveryDone = 9,
    StatusRequested = 10,
    StatusDone = 11,
    ExecRequested = 12,
    ExecDone = 13,
    Started = 14,
    Complete = 15,
    TimedOut = 16,
    Failed = 17,
    Initial = 18,
};

namespace data_request {
inline constexpr WORD kUserInfo = 6105;
inline constexpr WORD kSystemTime = 6152;
inline constexpr WORD kStaticData = 503;
inline constexpr WORD kStaticFailure = 504;
}  // namespace data_request

inline constexpr std::uint32_t kDownloadLimitMs = 180'000;
inline constexpr std::uint32_t kRightQueryLimitMs = 30'000;
inline constexpr int kPageRows = 100;
inline constexpr int kHistoryWindowDays = 100;

struct SRequestItem {
    unsigned requestId = 0;
    bool done = false;
    std::string text;
};

// One of the two date-windowed downloads: historical trades or delivery slips.
struct SDatedDownload {
    const char* function;
    const char* name;  // in the progress texts
    EDownloadState requested;
    EDownloadState complete;
    unsigned requestId = 0;
    bool done = false;
    DWORD start = 0, end = 0, earliest = 0;
    CTextTable table;

    SDatedDownload(const char* fn, const char* nm, EDownloadState req, EDownloadState comp)
        : function(fn), name(nm), requested(req), complete(comp)
    {
    }
};

class CRichesDataManagerEx final : public IDownloadProgressOwner {
public:
    using StatusKey = std::pair<WORD, std::int32_t>;  // policy id, group id
    using StatusRecord = std::array<BYTE, 198>;
    using ExecRecord = std::array<BYTE, 136>;

    CRichesDataManagerEx(ITradeBusiWndManager* manager, CPolicyClock& clock, CTradeCalendar& calendar,
                         CRichesManagerSetting& settings, CPolicyGroupManager* store);
    CRichesDataManagerEx(const CRichesDataManagerEx&) = delete;
    CRichesDataManagerEx& operator=(const CRichesDataManagerEx&) = delete;
    // Cancels every outstanding request, so that no answer reaches a freed window.
    ~CRichesDataManagerEx();

    // The full download at start: 1 when complete.
    int RequestAllDataNeeded();
    // The refresh download: 1 when complete, else 0 with the reason.
    int RequestPolicyData(std::string* error);
    int CheckDownloadComplete(std::string* text);
    void UpdateUserInfo();
    void RequestSharesHold();
    // The code tables and opening information of both exchanges again, from the copies held.
    void RequestMarketStaticData() { RequestStaticData(); }
    int QueryPolicyRight(std::string* error);

    // The calendar and clock every conditional-order window reads through the data manager.
    [[nodiscard]] CTradeCalendar& Calendar() const { return m_calendar; }
    [[nodiscard]] const CPolicyClock& Clock() const { return m_clock; }
    // The date of the opening information held, and whether a static-data answer was taken
    // since the view last found nothing left to stop on a previous close.
    [[nodiscard]] DWORD StaticDataDate() const { return m_static.OpeningDate(); }
    [[nodiscard]] bool StaticDataFlag() const { return m_staticDataFlag; }
    void ClearStaticDataFlag() { m_staticDataFlag = false; }

    LRESULT OnTradeEvent(WPARAM record, LPARAM) override;

    // Lookups on the downloaded data.
    [[nodiscard]] const CMarketStaticData& StaticData() const { return m_static; }
    [[nodiscard]] float GetHoldingLastPrice(std::string_view code) const;
    [[nodiscard]] int GetHoldingAvailable(std::string_view code) const;
    [[nodiscard]] float GetPreClosePrice(std::string_view code, DWORD date) const;
    [[nodiscard]] const CTextTable& Funds() const { return m_funds; }
    [[nodiscard]] const CTextTable* Holdings() const { return m_holdings.get(); }
    [[nodiscard]] const CTextTable& TodayTrades() const { return m_todayTrades; }
    [[nodiscard]] const CTextTable& HistoryTrades() const { return m_history.table; }
    [[nodiscard]] const CTextTable& DeliverySlips() const { return m_delivery.table; }
    [[nodiscard]] const std::map<StatusKey, StatusRecord>& Statuses() const { return m_statuses; }
    [[nodiscard]] const std::map<std::string, ExecRecord>& ExecRecords() const { return m_execRecords; }
    [[nodiscard]] const std::string& ServerVersion() const { return m_serverVersion; }

    // The account records for the market-data client, from the last refresh download; each
    // empties the array and appends one record per qualifying row.
    void GetFundsItems(CTradeFundsList* items) const;
    void GetHoldItems(CTradeHoldList* items) const;
    void GetDealItems(CTradeDealList* items) const;
    void GetDealHisItems(CTradeDealHisList* items) const;
    void GetDeliveryItems(CTradeDeliveryList* items) const;

    [[nodiscard]] EDownloadState State() const { return m_state; }
    [[nodiscard]] CDlgDownloadProgress* ProgressWindow() const { return m_progress.get(); }
    // The window answers are addressed to; null before the first download.
    [[nodiscard]] HWND ReplyWindow() const;

private:
    bool EnsureProgressWindow();
    void ShowProgress(bool foreground);
    // Runs the thread's event loop until done() or the 180 s limit; false when the host's main
    // window went away meanwhile.
    enum class EPoll { Stopped, TimedOut, HostGone };
    EPoll Poll(const std::function<bool()>& step, std::uint32_t intervalMs);
    int EndWithoutHost();
    int StartCheck(std::string& text, bool& incomplete);
    int RunNextStep(std::string& text);

    void RequestSysTime();
    void RequestFunds();
    void RequestHolidays();
    void RequestHoldingsPage(const char* cursor);
    void RequestTodayTrades();
    void StartDated(SDatedDownload& download);
    void RequestDatedPage(SDatedDownload& download, const char* cursor);
    void RequestGroupStatus();
    void RequestExecRecords();
    void RequestStaticData();
    bool SendDefault(unsigned& slot, WORD kind, std::span<const BYTE> body);
    void SetProgressText(const std::string& text);
    void Count();

    void DispatchAnswer(const TradeEventRecord& record);
    void OnTextAnswer(const TradeEventRecord& record);
    void OnHoldingsAnswer(const TradeEventRecord& record);
    void OnTodayTradesAnswer(const TradeEventRecord& record);
    void OnDatedAnswer(SDatedDownload& download, const TradeEventRecord& record);
    void OnUserInfoAnswer(unsigned id, std::span<const BYTE> body);
    void OnSystemTimeAnswer(unsigned id, std::span<const BYTE> body);
    void OnHolidaysAnswer(unsigned id, std::span<const BYTE> body);
    void OnGroupStatusAnswer(unsigned id, std::span<const BYTE> body);
    void OnExecRecordsAnswer(unsigned id, std::span<const BYTE> body);
    void OnRightAnswer(std::span<const BYTE> body);
    void OnTimeout(unsigned id);
    // An error (2009) or rejection (6100) text for the request; failed = a status step failed.
    void OnRequestFailure(unsigned id, const std::string& text);
    SRequestItem* StartEntry(unsigned id);
    // The start-list entry of the id (when there is one) answered, or failed with the text.
    void SettleStartEntry(unsigned id, const std::string& failure);
    SRequestItem* StatusEntry(unsigned id);
    [[nodiscard]] const char* HoldingCell(std::string_view code, const char* column) const;
    bool ParseInto(const TradeEventRecord& record, CTextTable& table, bool append, std::string& function);

    ITradeBusiWndManager* m_manager;
    CPolicyClock& m_clock;
    CTradeCalendar& m_calendar;
    CRichesManagerSetting& m_settings;
    CPolicyGroupManager* m_store;
    std::unique_ptr<CDlgDownloadProgress> m_progress;

    unsigned m_fundsId = 0, m_holdingsId = 0, m_todayTradesId = 0, m_userInfoId = 0, m_sysTimeId = 0, m_holidaysId = 0,
             m_rightId = 0, m_execId = 0;
    CTextTable m_funds;
    std::unique_ptr<CTextTable> m_holdings;
    CTextTable m_todayTrades;
    CTextTable m_right;
    SDatedDownload m_history{"411513", "历史成交", EDownloadState::HistoryRequested, EDownloadState::HistoryDone};
    SDatedDownload m_delivery{"411520", "交割单", EDownloadState::DeliveryRequested, EDownloadState::DeliveryDone};
    std::vector<SRequestItem> m_startList;
    std::vector<SRequestItem> m_statusList;
    CMarketStaticData m_static;
    std::map<StatusKey, StatusRecord> m_statuses;
    std::map<std::string, ExecRecord> m_execRecords;

    EDownloadState m_state = EDownloadState::Initial;
    bool m_holdingsDone = false;
    bool m_execDone = false;
    bool m_staticDataFlag = false;
    bool m_wake = false;  // something arrived or moved on: the waiting poll looks again at once
    int m_counter = 0;
    int m_maximum = 0;
    std::string m_serverVersion;
    std::string m_todayCursor;
    SPolicyRightAnswer m_rightAnswer;
};
