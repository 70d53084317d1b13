#pragma once

// The trading view's own requests and the notices they give: the current account's new-issue
// wins after every change of the account list (a confirmation box), one scan of today's orders
// that tells the session how many ordered shares are still open, and, while any are, a poll
// of today's trades in which every new trade becomes a "成交回报" pop-up of its own.
//
// Matched quantity is counted once: the scan counts what is still open (ordered less
// cancelled less matched), so the trades the first poll finds are not taken off again; every
// later poll takes off the new trades it finds. The server starts a page asked with a cursor
// after the cursor's own row. The trade cursor is kept per trade date in the user's profile:
// another day's cursor starts nothing. A trade is counted and announced once in a session: when
// the local date turns and today's cursor starts again from nothing, the trades the server lists
// anew are neither. A trade matched before the login (this day's earlier session, the book of
// the morning, the day before a login after midnight) is never announced: the trade's date and
// time are held against the server's time at the login, which the local clock does not decide.
// UI thread.
#include "Platform/Win32Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

class CTextTable;
class ISessionScreen;
class ISessionSending;
struct STradeViewRequests;
struct TradeEventRecord;

class CTradeNotices {
public:
    static constexpr int kPageRows = 100;

    // window: the view's (the reply window); refreshActive: asks the active business window to
    // refresh itself.
    CTradeNotices(ISessionSending& sending, ISessionScreen& screen, std::string profile, STradeViewRequests& ids,
                  std::function<HWND()> window, std::function<void()> refreshActive);
    ~CTradeNotices();
    CTradeNotices(const CTradeNotices&) = delete;
    CTradeNotices& operator=(const CTradeNotices&) = delete;

    // The trade cursor of today from the profile (another day's is dropped).
    void ReadTradeCursor();
    void QueryNewStockWins();
    // The first login of the view: trades matched before it are not announced.
    void NoteLogin();
    // True once the scan went out (its timer stops then).
    bool OnOrderScanTick();
    void OnTradePollTick();
    // An answer to one of the view's own requests.
    void OnOwnAnswer(const TradeEventRecord& record);

    [[nodiscard]] const std::string& TradeCursor() const { return m_tradeCursor; }

    // "yyyymmdd" of the installed clock's local date.
    [[nodiscard]] static std::string Today();

private:
    bool SendTable(const std::string& requestText, unsigned* id);
    bool QueryTodayOrders(const std::string& cursor);
    bool QueryTodayTrades(const std::string& cursor);
    [[nodiscard]] bool MayAsk() const;
    void OnNewStockWins(const TradeEventRecord& record);
    void OnOrders(const TradeEventRecord& record);
    void OnTrades(const TradeEventRecord& record);
    // Today's cursor; another day's is forgotten first.
    [[nodiscard]] const std::string& CursorOfToday();
    // Whether the trade of this row was matched before the login; a row without a time is not.
    [[nodiscard]] bool MatchedBeforeLogin(int row);
    // The server's date and time at the login, in seconds (asked of the server once, the first
    // time a trade is held against it).
    [[nodiscard]] long long ServerLoginMoment();
    void Announce(int row);

    ISessionSending& m_sending;
    ISessionScreen& m_screen;
    std::string m_profile;
    STradeViewRequests& m_ids;
    std::function<HWND()> m_window;
    std::function<void()> m_refreshActive;
    std::unique_ptr<CTextTable> m_orders;
    std::unique_ptr<CTextTable> m_trades;
    std::string m_ordersCursor;
    std::string m_tradeCursor;
    std::string m_tradeCursorDate;
    // The first poll of this view: its trades were matched before the scan counted.
    bool m_firstPollDone = false;
    bool m_pollIsFirst = false;
    // The monotonic tick of the view's first login, and the server's moment of it once known.
    bool m_loggedIn = false;
    std::uint64_t m_loginTick = 0;
    std::optional<long long> m_serverLoginMoment;
    // The trades polled in this session, by their row's cursor (else their fields).
    std::set<std::string> m_seen;
};
