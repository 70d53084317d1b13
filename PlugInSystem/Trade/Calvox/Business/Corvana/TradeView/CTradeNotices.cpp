#include "Business/Corvana/TradeView/CTradeNotices.h"

#include "Business/Corvana/Base/ISessionScreen.h"
#include "Business/Corvana/Base/ISessionSending.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/TradeViewSettings.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Records/SSystemStatusInfo.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CTextTable.h"
#include "Platform/AsciiCase.h"
#include "Platform/Clock.h"
#include "Platform/GbkCodec.h"
#include "Platform/ProfileFile.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr char kNormalStatus = '0';
constexpr std::string_view kDealSection = "DealReport";
constexpr std::string_view kCursorKey = "poststr";
constexpr std::string_view kCursorDateKey = "trddate";
// The order states that still wait for trades.
constexpr std::string_view kOpenOrderStates = "012578AB";
constexpr int kTableBlockRows = 10;
constexpr std::size_t kNameColumnBytes = 24;

std::string Cell(const CTextTable& table, int row, const char* name)
{
    const char* value = table.GetValue(row, name);
    return value != nullptr ? value : "";
}

long long Number(const char* text)
{
    return text != nullptr ? std::strtoll(text, nullptr, 10) : 0;
}

// The request of today's orders or trades: every field empty but the account, the flag, the
// page size and the cursor.
std::string TodayRequest(const char* function, std::initializer_list<const char*> fields, std::int64_t fundId,
                         const std::string& cursor)
{
    CRequestTable table(function);
    table.BeginRow();
    for (const char* field : fields) {
        const std::string_view name(field);
        if (name == "fundid")
            table.AddField(name, std::to_string(fundId));
        else if (name == "qryflag")
            table.AddField(name, "1");
        else if (name == "count")
            table.AddField(name, std::to_string(CTradeNotices::kPageRows));
        else if (name == "poststr")
            table.AddField(name, cursor);
        else
            table.AddField(name, "");
    }
    table.EndRow();
    return table.BuildRequestText();
}

int DataRows(const CTextTable& table)
{
    return table.GetRowCount() > 0 ? table.GetRowCount() - 1 : 0;
}

// Parses a page of an answer behind the rows table holds already; the rows it added, or -1
// when it is no answer of function (the table may be emptied then).
int AppendPage(ITradeBusiWndManager* manager, const TradeEventRecord& record, CTextTable* table,
               std::string_view function)
{
    if (manager == nullptr || table == nullptr)
        return -1;
    const int before = DataRows(*table);
    std::string name;
    if (manager->ParseAnswer(record.data, &name, table, before > 0 ? TRUE : FALSE) == FALSE || name != function)
        return -1;
    return DataRows(*table) - before;
}

constexpr long long kSecondsPerDay = 24LL * 60 * 60;

long long SecondsOfDay(long long hhmmss)
{
    return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
}

// A date (yyyymmdd) and time (hhmmss) as seconds from the epoch; none for no calendar date.
std::optional<long long> MomentOf(int date, int time)
{
    using namespace std::chrono;
    const year_month_day calendarDay{year(date / 10000), month(static_cast<unsigned>(date / 100 % 100)),
                                     day(static_cast<unsigned>(date % 100))};
    if (!calendarDay.ok() || time < 0)
        return std::nullopt;
    return sys_seconds(sys_days(calendarDay)).time_since_epoch().count() + SecondsOfDay(time);
}

// What tells a trade from the others: its row's cursor, else its fields.
std::string TradeKey(const CTextTable& table, int row)
{
    std::string key = Cell(table, row, "poststr");
    if (key.empty())
        for (const char* field : {"trddate", "matchtime", "stkcode", "bsflag", "matchqty", "matchprice", "matchtype"})
            key += Cell(table, row, field) + "|";
    return key;
}

// The name of a row: its full name, else its short name.
std::string NameOf(const CTextTable& table, int row)
{
    std::string name = Cell(table, row, "stkfullname");
    return name.empty() ? Cell(table, row, "stkname") : name;
}

}  // namespace

CTradeNotices::CTradeNotices(ISessionSending& sending, ISessionScreen& screen, std::string profile,
                             STradeViewRequests& ids, std::function<HWND()> window, std::function<void()> refreshActive)
    : m_sending(sending), m_screen(screen), m_profile(std::move(profile)), m_ids(ids), m_window(std::move(window)),
      m_refreshActive(std::move(refreshActive))
{
}

CTradeNotices::~CTradeNotices() = default;

std::string CTradeNotices::Today()
{
    const SYSTEMTIME now = plat::Clock().LocalTime();
    char text[16] = {};
    (void)std::snprintf(text, sizeof text, "%04u%02u%02u", static_cast<unsigned>(now.wYear),
                        static_cast<unsigned>(now.wMonth), static_cast<unsigned>(now.wDay));
    return text;
}

void CTradeNotices::NoteLogin()
{
    if (m_loggedIn)
        return;
    m_loggedIn = true;
    m_loginTick = plat::Clock().TickMs();
}

long long CTradeNotices::ServerLoginMoment()
{
    if (!m_serverLoginMoment) {
        int date = 0;
        int time = 0;
        if (ITradeBusiWndManager* manager = m_sending.Manager())
            manager->GetServerDateTime(&date, &time);
        const auto since = static_cast<long long>((plat::Clock().TickMs() - m_loginTick) / 1000);
        m_serverLoginMoment = MomentOf(date, time).value_or(0) - since;
    }
    return *m_serverLoginMoment;
}

bool CTradeNotices::MatchedBeforeLogin(int row)
{
    const char* time = m_trades->GetValue(row, "matchtime");
    if (!m_loggedIn || time == nullptr || *time == '\0')
        return false;
    const long long login = ServerLoginMoment();
    // A trade without its date is of the server's day of the login.
    const std::string date = Cell(*m_trades, row, "trddate");
    const std::optional<long long> matched =
        date.empty() ? std::optional<long long>(login - login % kSecondsPerDay + SecondsOfDay(Number(time)))
                     : MomentOf(static_cast<int>(Number(date.c_str())), static_cast<int>(Number(time)));
    return matched && *matched < login;
}

void CTradeNotices::ReadTradeCursor()
{
    m_tradeCursor = ::ReadTradeCursor(m_profile);
    m_tradeCursorDate = plat::GetProfileString(m_profile, kDealSection, kCursorDateKey, "");
    (void)CursorOfToday();
}

const std::string& CTradeNotices::CursorOfToday()
{
    const std::string today = Today();
    if (m_tradeCursorDate != today) {
        m_tradeCursor.clear();
        m_tradeCursorDate = today;
    }
    return m_tradeCursor;
}

bool CTradeNotices::SendTable(const std::string& requestText, unsigned* id)
{
    ITradeBusiWndManager* manager = m_sending.Manager();
    const HWND window = m_window ? m_window() : kNullHwnd;
    if (manager == nullptr || window == kNullHwnd || manager->GetCurrentAccount() == nullptr)
        return false;
    std::vector<BYTE> buffer = MakeTextRequestBuffer(requestText);
    return manager->SendRequestDefault(id, RequestKindTextTable, buffer.data(), static_cast<unsigned>(buffer.size()),
                                       window) != FALSE;
}

void CTradeNotices::QueryNewStockWins()
{
    CRequestTable table("411547");
    table.BeginRow();
    for (const char* field : {"secuid", "market", "stkcode", "issuetype"})
        table.AddField(field, "");
    table.EndRow();
    (void)SendTable(table.BuildRequestText(), &m_ids.newStockWins);
}

bool CTradeNotices::QueryTodayOrders(const std::string& cursor)
{
    ITradeBusiWndManager* manager = m_sending.Manager();
    const SAccountInfo* account = manager != nullptr ? manager->GetCurrentAccount() : nullptr;
    if (account == nullptr || account->RecordCount() < 1)
        return false;
    return SendTable(TodayRequest("410510",
                                  {"fundid", "market", "secuid", "stkcode", "ordersno", "ordergroup", "bankcode",
                                   "qryflag", "count", "poststr", "extsno", "qryoperway"},
                                  account->FundAccount(0), cursor),
                     &m_ids.orderScan);
}

bool CTradeNotices::QueryTodayTrades(const std::string& cursor)
{
    if (m_ids.tradePoll != 0)
        return false;
    ITradeBusiWndManager* manager = m_sending.Manager();
    const SAccountInfo* account = manager != nullptr ? manager->GetCurrentAccount() : nullptr;
    if (account == nullptr || account->RecordCount() < 1)
        return false;
    return SendTable(TodayRequest("410512",
                                  {"fundid", "market", "secuid", "stkcode", "ordersno", "bankcode", "qryflag", "count",
                                   "poststr", "qryoperway"},
                                  account->FundAccount(0), cursor),
                     &m_ids.tradePoll);
}

bool CTradeNotices::MayAsk() const
{
    ITradeBusiWndManager* manager = m_sending.Manager();
    if (manager == nullptr || m_screen.IsCurrentAccountLoggedIn() == FALSE)
        return false;
    const SSystemStatusInfo* status = manager->GetSystemStatus();
    return status != nullptr && status->status == kNormalStatus;
}

bool CTradeNotices::OnOrderScanTick()
{
    if (!MayAsk())
        return false;
    NoteLogin();
    m_orders = std::make_unique<CTextTable>(kTableBlockRows);
    m_ordersCursor.clear();
    return QueryTodayOrders({});
}

void CTradeNotices::OnTradePollTick()
{
    if (m_screen.OpenOrderQuantity() <= 0 || !MayAsk() || m_ids.tradePoll != 0)
        return;
    m_trades = std::make_unique<CTextTable>(kTableBlockRows);
    m_pollIsFirst = !m_firstPollDone;
    m_firstPollDone = true;
    (void)QueryTodayTrades(CursorOfToday());
}

void CTradeNotices::OnOwnAnswer(const TradeEventRecord& record)
{
    if (record.functionCode != RequestKindTextTable || record.requestId == 0 || record.data == nullptr)
        return;
    const unsigned id = record.requestId;
    if (id == m_ids.newStockWins) {
        m_ids.newStockWins = 0;
        OnNewStockWins(record);
    } else if (id == m_ids.orderScan) {
        m_ids.orderScan = 0;
        OnOrders(record);
    } else if (id == m_ids.tradePoll) {
        m_ids.tradePoll = 0;
        OnTrades(record);
    }
}

void CTradeNotices::OnNewStockWins(const TradeEventRecord& record)
{
    ITradeBusiWndManager* manager = m_sending.Manager();
    if (manager == nullptr)
        return;
    CTextTable table(kTableBlockRows);
    std::string function;
    if (manager->ParseAnswer(record.data, &function, &table, FALSE) == FALSE || !plat::EqualsNoCase(function, "411547"))
        return;
    std::string text = "新股中签信息\r\n证券代码\t证券名称\t\t  中签数量\t中签金额\t中签日期\r\n";
    bool any = false;
    for (int row = 1; row < table.GetRowCount(); ++row) {
        if (Cell(table, row, "status").rfind('0', 0) != 0)
            continue;
        // Padded to 24 code-page bytes, as the columns were laid out, and never cut.
        std::string name = NameOf(table, row);
        const std::size_t bytes = plat::Utf8ToGbk(name).size();
        if (bytes < kNameColumnBytes)
            name.append(kNameColumnBytes - bytes, ' ');
        text += Cell(table, row, "stkcode") + "\t" + name + "\t  " + Cell(table, row, "hitqty") + "\t" +
                Cell(table, row, "hitamt") + "\t" + Cell(table, row, "matchdate") + "\r\n";
        any = true;
    }
    if (any)
        (void)manager->ShowConfirmDialog(text.c_str(), "提示", 0, "确认");
}

void CTradeNotices::OnOrders(const TradeEventRecord& record)
{
    const int added = AppendPage(m_sending.Manager(), record, m_orders.get(), "410510");
    if (added < 0)
        return;
    const int rows = DataRows(*m_orders);
    if (added >= 1)
        m_ordersCursor = Cell(*m_orders, rows, "poststr");
    if (added >= kPageRows) {
        (void)QueryTodayOrders(m_ordersCursor);
        return;
    }
    long long open = 0;
    for (int row = 1; row <= rows; ++row) {
        const std::string state = Cell(*m_orders, row, "orderstatus");
        const char* ordered = m_orders->GetValue(row, "orderqty");
        const char* cancelled = m_orders->GetValue(row, "cancelqty");
        const char* matched = m_orders->GetValue(row, "matchqty");
        if (state.empty() || kOpenOrderStates.find(state[0]) == std::string_view::npos || ordered == nullptr ||
            cancelled == nullptr || matched == nullptr)
            continue;
        const long long rest = Number(ordered) - Number(cancelled) - Number(matched);
        open += rest > 0 ? rest : 0;
    }
    m_screen.AdjustOpenOrderQuantity(static_cast<int>(std::min<long long>(open, INT_MAX)));
}

void CTradeNotices::OnTrades(const TradeEventRecord& record)
{
    ITradeBusiWndManager* manager = m_sending.Manager();
    const int added = AppendPage(manager, record, m_trades.get(), "410512");
    if (added < 0)
        return;
    const int rows = DataRows(*m_trades);
    if (added >= 1) {
        m_tradeCursor = Cell(*m_trades, rows, "poststr");
        m_tradeCursorDate = Today();
    }
    if (added >= kPageRows) {
        (void)QueryTodayTrades(m_tradeCursor);
        return;
    }
    // Each trade counts once in a session: a trade the server lists again (today's cursor
    // started anew when the local date turned) neither takes its shares off again nor is news
    // again. The first poll's trades were counted by the scan already.
    long long matched = 0;
    bool announced = false;
    for (int row = 1; row <= rows; ++row) {
        if (!m_seen.insert(TradeKey(*m_trades, row)).second)
            continue;
        if (!m_pollIsFirst)
            matched += Number(m_trades->GetValue(row, "matchqty"));
        // Every new plain trade after the login is announced, the earliest first.
        if (Cell(*m_trades, row, "matchtype") == "0" && !MatchedBeforeLogin(row)) {
            Announce(row);
            announced = true;
        }
    }
    if (matched > 0)
        m_screen.AdjustOpenOrderQuantity(-static_cast<int>(std::min<long long>(matched, INT_MAX)));
    if (!announced)
        return;
    (void)plat::WriteProfileString(m_profile, kDealSection, kCursorKey, m_tradeCursor);
    (void)plat::WriteProfileString(m_profile, kDealSection, kCursorDateKey, m_tradeCursorDate);
    if (m_refreshActive)
        m_refreshActive();
}

void CTradeNotices::Announce(int row)
{
    ITradeBusiWndManager* manager = m_sending.Manager();
    const long long time = Number(m_trades->GetValue(row, "matchtime"));
    const char* flagName =
        manager != nullptr ? manager->GetBsFlagName(Cell(*m_trades, row, "bsflag").c_str()) : nullptr;
    char clock[32] = {};
    (void)std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld", time / 10000, time % 10000 / 100, time % 100);
    const std::string text = "证券名称：" + Cell(*m_trades, row, "stkcode") + " " + NameOf(*m_trades, row) +
                             "\r\n买卖标识：" + (flagName != nullptr ? flagName : "") + "\r\n成交数量：" +
                             Cell(*m_trades, row, "matchqty") + " \r\n成交价格：" + Cell(*m_trades, row, "matchprice") +
                             " \r\n成交金额：" + Cell(*m_trades, row, "matchamt") + "\r\n成交时间：" +
                             Cell(*m_trades, row, "trddate") + " " + clock + "\r\n";
    m_screen.ShowMessageWnd("成交回报", text.c_str());
}
