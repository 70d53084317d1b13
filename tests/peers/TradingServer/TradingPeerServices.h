#pragma once

// The trading server's answers beyond the text functions: the code table of a market (503),
// public files (2016) and the server time (601), and what the server reads of a request text.
// Written from the wire layout, independently of the client's codecs.
#include "peers/TradingServer/PeerAnswerTable.h"
#include "peers/TradingServer/TradingPeerFixtures.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace peers::trading {

// 503 request: market word at 0 (4), u16 kind at 4, five u32 values from 6; 42 bytes.
// 503 answer: market word at 0, u16 kind at 4, byte 6 = 1 with a table, u32 count at 9, the five
// u32 values from 13, the 56-byte entries from 45 (key text "<market><code>" at 4, i32 value at
// 42, the suffix flags as bit 7 of byte 47 and bit 1 of byte 52).
inline constexpr std::size_t kCodeRequestBytes = 42;
inline constexpr std::size_t kCodeAnswerHeadBytes = 45;
inline constexpr std::size_t kCodeEntryBytes = 56;

// The answer to a 503 request (table: null when the market has none).
[[nodiscard]] Bytes CodeTableAnswer(const Bytes& request, const SPeerCodeTable* table);

// The function of a request text: its "FUN" value, else its "PUBLICID" value.
[[nodiscard]] std::string FunctionOf(const std::string& text);
// The first value of the first row of the request's table ("TBL_IN"); empty without one.
[[nodiscard]] std::string FirstTableValue(const std::string& text);

// The name a counter writes beside a currency's code ("0" renminbi, "1" Hong Kong dollars, "2"
// US dollars), in the code page; empty for another code.
[[nodiscard]] std::string CurrencyName(const std::string& moneytype);

// A text answer body: u32 text length at 0, the text from 20, terminated.
[[nodiscard]] Bytes TextAnswer(const std::string& gbkText);
// The value of column in the first row of a request's table; empty when it has none.
[[nodiscard]] std::string TableValue(const std::string& requestText, const std::string& column);
// The first row of a request's table by column name (the first of repeated names), read once.
[[nodiscard]] std::map<std::string, std::string> TableRow(const std::string& requestText);
// One page of an answer table as the server pages it: a request that gives "count" gets at most
// that many rows, starting after the row whose "poststr" is the request's "poststr" (from the
// first row when it is empty or no row has it). An answer without a "poststr" column, or a
// request without "count", gets the whole table. With parsed, a long text is read once and its
// later pages are cut from what was read.
[[nodiscard]] std::string AnswerPage(const std::string& answerText, const std::string& requestText,
                                     CParsedAnswers* parsed = nullptr);

// The answers of paged queries, each made once, at the query's first page (a request with a
// "count" and no "poststr"), and kept for the pages after it, which are cut from the rows of that
// answer as AnswerPage cuts them, without the answer being made, copied or compared again. A query
// is told by its account and its request text less its cursor. A request whose cursor is the
// kept answer's last row, or no row of it, asks what is new since (a trade list polls so) and gets
// a fresh answer, which is kept in its place. Holds the last kKept queries. Not thread-safe: the
// peer's lock guards it.
class CQueryAnswers {
public:
    static constexpr std::size_t kKept = 8;

    // The page a request asks for when it is a later page (a "count" and a "poststr" with rows
    // after it) of a kept query; nothing otherwise, and the answer is then made and handed to Page.
    [[nodiscard]] std::optional<std::string> LaterPage(const std::string& account,
                                                       const std::string& requestText) const;
    // The page of a made answer that requestText asks for (AnswerPage's); a paged request's answer
    // is kept as its query's, in place of an older one of the same query.
    [[nodiscard]] std::string Page(const std::string& account, const std::string& requestText, std::string answer);

private:
    struct SQuery {
        std::string key;
        CParsedAnswers::SParsed answer;  // its rows only: no table, no written text
    };
    // The query's key, the request's count and cursor; nothing for a request without a count.
    struct SRequest {
        std::string key;
        std::string count;
        std::string cursor;
    };
    [[nodiscard]] static std::optional<SRequest> Read(const std::string& account, const std::string& requestText);
    [[nodiscard]] const SQuery* Kept(const std::string& key) const;

    std::deque<SQuery> m_kept;  // the newest last; never moves a query, whose rows point into its text
};

// The answer text (in the code page) of "PUB0001" carrying a whole file of UTF-8 content.
[[nodiscard]] std::string PublicFileAnswerText(const std::string& name, const std::string& utf8Content);
// The peer clock: the fixed date and time (yyyymmdd, hhmmss), or the local clock's now. Every
// service of the peer (the counter, the conditional-order book, the fixtures' dates, 601) reads
// this one clock.
[[nodiscard]] std::pair<std::int32_t, std::int32_t>
PeerDateTime(const std::optional<std::pair<std::int32_t, std::int32_t>>& fixed);
// The date (yyyymmdd) days calendar days later (earlier when negative); 0 for a value that names
// no date.
[[nodiscard]] std::int32_t AddCalendarDays(std::int32_t date, int days);
// The date count trading days (Monday to Friday) later, or earlier when negative; from a weekend
// day the first step goes to the weekday next to it.
[[nodiscard]] std::int32_t AddTradingDays(std::int32_t date, int count);
// The trading day of the last session that opened by the peer clock (date, time): the date on a
// weekday from the open (09:30) on, else the weekday before it. The fixtures' orders and trades
// of the day and the conditional-order opening data are of that session, so before the open
// nothing of the day is stamped later than the clock.
inline constexpr std::int32_t kSessionOpen = 93000;
[[nodiscard]] std::int32_t SessionDate(std::int32_t date, std::int32_t time);
// The time a fixture row of the day is listed at by the peer clock's time: its own, or the clock's
// when its own is later. The fixtures give the state the demo's day has reached whatever the
// hour, so what they list happened by the clock at the latest: never stamped after it.
[[nodiscard]] std::int32_t NoLaterThan(std::int32_t hhmmss, std::int32_t now);
// An answer whose rows' times in column are NoLaterThan the clock (six digits each).
[[nodiscard]] std::string TimesNoLaterThan(const std::string& answerText, const char* column, std::int32_t now);
// The same on a table, for the rows rowOfTheDay takes (every row without it); whether it changed any.
bool TimesNoLaterThan(CPeerAnswerTable& table, const char* column, std::int32_t now,
                      const std::function<bool(std::size_t row)>& rowOfTheDay = {});
// A fixture text with its dates written relative to the peer clock: "{today}" the date
// (yyyymmdd), "{today+N}" and "{today-N}" N calendar days from it, "{tday+N}" and "{tday-N}" N
// trading days from it, "{now}" the time (hhmmss, six digits). A token it does not know stays.
[[nodiscard]] std::string WithDate(std::string text, std::int32_t date, std::int32_t time = 0);
// The dated queries (a range in "strdate" or "begindate" to "enddate") and the column that dates
// their rows: the first of "bizdate", "orderdate", "cleardate", "matchdate", "trddate" that a
// row has, not 0. Rows outside the range leave the answer; a request without a whole range
// gets every row.
[[nodiscard]] bool IsDatedQuery(const std::string& function);
[[nodiscard]] std::string RowsInRange(const std::string& answerText, const std::string& requestText);
// 601: i32 date and i32 time; the peer's local clock without a fixed time.
[[nodiscard]] Bytes ServerTimeAnswer(const std::optional<std::pair<std::int32_t, std::int32_t>>& fixed);

}  // namespace peers::trading
