/*
 * Builds the peer's answers from fixtures and reads the request texts that ask for them. A
 * request's table is looked up by column name, and its count and cursor choose the rows that
 * AnswerPage or CQueryAnswers cuts from an answer. For a paged query the caller tries LaterPage
 * first and, when that gives nothing, makes the answer and hands it to Page, which keeps it for
 * the pages after. Other functions fit fixture dates and times to the peer clock, or lay out
 * binary bodies at fixed offsets.
 */
#include "peers/TradingServer/TradingPeerServices.h"

#include "peers/TradingServer/PeerAnswerTable.h"

#include "Platform/GbkCodec.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>
#include <vector>

namespace peers::trading {
namespace {

// Written at offset 4 of every code table answer, whatever kind the request names.
constexpr std::uint16_t kCodeTableKind = 22;

// The value of key in a request text of "key=value" parts joined by '&'.
std::string PartValue(const std::string& text, const std::string& key)
{
    // Without a further '&' the end becomes text.size(), so start moves one past it and the loop
    // stops after the last part. The key must stand at the start of a part together with its '=',
    // so a longer name that ends in the key does not match.
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('&', start), text.size());
        const std::string part = text.substr(start, end - start);
        if (part.rfind(key + "=", 0) == 0)
            return part.substr(key.size() + 1);
        start = end + 1;
    }
    return {};
}

// Table values travel with ',' ';' '&' '=' '#' and line breaks written as '#' and a letter.
std::string Escaped(const std::string& text)
{
    // Going byte by byte does not split a GBK character: its second byte is 0x40 or above, and the
    // characters replaced here are all below that. '#' is doubled so that one in the text is not
    // taken for the start of an escape.
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '#': out += "##"; break;
        case '&': out += "#A"; break;
        case ',': out += "#C"; break;
        case '=': out += "#E"; break;
        case '\n': out += "#N"; break;
        case '\r': out += "#R"; break;
        case ';': out += "#S"; break;
        default: out += c;
        }
    }
    return out;
}

// Low byte first, whatever the byte order of the host.
void PutU16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

std::string FunctionOf(const std::string& text)
{
    const std::string function = PartValue(text, "FUN");
    return function.empty() ? PartValue(text, "PUBLICID") : function;
}

// Skips the titles up to the first ';' and takes what follows up to the next ',' or ';', so
// "a,b;1,2;" gives "1". The value is returned as written, with its escapes.
std::string FirstTableValue(const std::string& text)
{
    const std::string table = PartValue(text, "TBL_IN");
    const std::size_t rowStart = table.find(';');
    if (rowStart == std::string::npos)
        return {};
    const std::size_t end = table.find_first_of(",;", rowStart + 1);
    return table.substr(rowStart + 1, end == std::string::npos ? std::string::npos : end - rowStart - 1);
}

std::string TableValue(const std::string& requestText, const std::string& column)
{
    const std::vector<std::string> rows = SplitTableText(PartValue(requestText, "TBL_IN"), ';');
    if (rows.size() < 2)
        return {};
    const std::vector<std::string> names = SplitTableText(rows[0], ',');
    const std::vector<std::string> values = SplitTableText(rows[1], ',');
    // The first column of that name decides, even when the row is too short to have a value for
    // it.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == column)
            return i < values.size() ? values[i] : std::string();
    return {};
}

std::map<std::string, std::string> TableRow(const std::string& requestText)
{
    std::map<std::string, std::string> row;
    const std::vector<std::string> rows = SplitTableText(PartValue(requestText, "TBL_IN"), ';');
    if (rows.size() < 2)
        return row;
    const std::vector<std::string> names = SplitTableText(rows[0], ',');
    const std::vector<std::string> values = SplitTableText(rows[1], ',');
    // try_emplace keeps the first of repeated names, which is also the one TableValue finds. A
    // title without a value gets an empty one, so the column still counts as present.
    for (std::size_t i = 0; i < names.size(); ++i)
        row.try_emplace(names[i], i < values.size() ? values[i] : std::string());
    return row;
}

namespace {

// AnswerPage over a text read once.
std::string PageOf(const CParsedAnswers::SParsed& read, const std::string& requestText, const std::string& count)
{
    // A column index of -1 stands for titles without "poststr"; such an answer cannot be paged and
    // goes out whole.
    if (read.rows.empty() || read.cursorColumn == static_cast<std::size_t>(-1))
        return read.text;
    const std::string cursor = TableValue(requestText, "poststr");
    std::size_t first = 1;
    // The cursor map gives a row's index, with the titles at 0. An empty or unknown cursor leaves
    // first at 1, the first data row.
    if (const auto at = cursor.empty() ? read.cursors.end() : read.cursors.find(cursor); at != read.cursors.end())
        first = at->second + 1;
    const std::size_t limit = static_cast<std::size_t>(std::max(0, std::atoi(count.c_str())));
    std::string page = read.text.substr(0, read.rowsAt) + std::string(read.rows[0]) + ";";
    // Comparing row - first with the limit, not row with first + limit, keeps a large count from
    // wrapping the sum.
    for (std::size_t row = first; row < read.rows.size() && row - first < limit; ++row)
        page += std::string(read.rows[row]) + ";";
    return page;
}

}  // namespace

std::string AnswerPage(const std::string& answerText, const std::string& requestText, CParsedAnswers* parsed)
{
    const std::string count = TableValue(requestText, "count");
    const std::size_t tableAt = answerText.find("TBL_OUT=");
    if (count.empty() || tableAt == std::string::npos)
        return answerText;
    // Cuts from the rows already read when the store has this text. Otherwise the code below reads
    // the table itself and pages it by the same rules as PageOf.
    if (const CParsedAnswers::SParsed* read = parsed != nullptr ? parsed->Find(answerText) : nullptr)
        return PageOf(*read, requestText, count);
    // 8 is the length of "TBL_OUT=", so rowsAt is where the titles begin and the head before it
    // can be copied unchanged.
    const std::size_t rowsAt = tableAt + 8;
    std::string table = answerText.substr(rowsAt);
    // Line breaks that end the fixture text are not part of the table and must not be read as row
    // text.
    while (!table.empty() && (table.back() == '\n' || table.back() == '\r'))
        table.pop_back();
    const std::vector<std::string> rows = SplitTableText(table, ';');
    if (rows.empty())
        return answerText;
    const std::vector<std::string> names = SplitTableText(rows[0], ',');
    const auto column = std::find(names.begin(), names.end(), "poststr");
    if (column == names.end())
        return answerText;
    const std::size_t index = static_cast<std::size_t>(column - names.begin());
    const std::string cursor = TableValue(requestText, "poststr");
    std::size_t first = 1;
    // An empty cursor skips the search. Otherwise the first row with that value ends it: a match
    // at row 100 makes first 101.
    for (std::size_t row = 1; row < rows.size() && !cursor.empty(); ++row) {
        const std::vector<std::string> values = SplitTableText(rows[row], ',');
        if (index < values.size() && values[index] == cursor) {
            first = row + 1;
            break;
        }
    }
    const std::size_t limit = static_cast<std::size_t>(std::max(0, std::atoi(count.c_str())));
    std::string page = answerText.substr(0, rowsAt) + rows[0] + ";";
    for (std::size_t row = first; row < rows.size() && row - first < limit; ++row)
        page += rows[row] + ";";
    return page;
}

// Only the cursor is taken out of the key. The count stays in it, so the same query asked with
// another count is kept apart. The map is ordered by column name, so the order of the columns in
// the request does not change the key.
std::optional<CQueryAnswers::SRequest> CQueryAnswers::Read(const std::string& account, const std::string& requestText)
{
    std::map<std::string, std::string> row = TableRow(requestText);
    const auto count = row.find("count");
    if (count == row.end() || count->second.empty())
        return std::nullopt;
    SRequest request;
    request.count = count->second;
    if (const auto cursor = row.find("poststr"); cursor != row.end()) {
        request.cursor = cursor->second;
        row.erase(cursor);
    }
    // The account, the function and the request's table less its cursor.
    request.key = account + '\n' + FunctionOf(requestText);
    for (const auto& [column, value] : row)
        request.key.append(1, '\n').append(column).append(1, '=').append(value);
    return request;
}

// The pointer leads into m_kept and holds only until that entry is dropped; the answer behind it
// changes when Page stores a newer one under the same key.
const CQueryAnswers::SQuery* CQueryAnswers::Kept(const std::string& key) const
{
    const auto kept = std::find_if(m_kept.begin(), m_kept.end(), [&](const SQuery& q) { return q.key == key; });
    return kept != m_kept.end() ? &*kept : nullptr;
}

std::optional<std::string> CQueryAnswers::LaterPage(const std::string& account, const std::string& requestText) const
{
    const std::optional<SRequest> request = Read(account, requestText);
    if (!request || request->cursor.empty())
        return std::nullopt;
    const SQuery* kept = Kept(request->key);
    if (kept == nullptr)
        return std::nullopt;
    // Only a cursor with rows of the kept answer after it continues the query; at its end, or
    // for a cursor it does not have, the client asks what is new (a trade list asks so from its
    // last trade), and the answer is made again.
    const auto at = kept->answer.cursors.find(request->cursor);
    // Index 0 is the titles, so 250 rows give a size of 251. A cursor on row 200 continues the
    // query, while one on row 250 gives 251 >= 251 and asks for a fresh answer.
    if (at == kept->answer.cursors.end() || at->second + 1 >= kept->answer.rows.size())
        return std::nullopt;
    return PageOf(kept->answer, requestText, request->count);
}

// Takes the answer by value so that its text can be moved into the kept entry. A request without a
// count, or an answer without a table, is passed to AnswerPage and leaves nothing behind.
std::string CQueryAnswers::Page(const std::string& account, const std::string& requestText, std::string answer)
{
    std::optional<SRequest> request = Read(account, requestText);
    if (!request || answer.find("TBL_OUT=") == std::string::npos)
        return AnswerPage(answer, requestText);
    const auto same =
        std::find_if(m_kept.begin(), m_kept.end(), [&](const SQuery& q) { return q.key == request->key; });
    SQuery* kept = same != m_kept.end() ? &*same : nullptr;
    if (kept == nullptr) {
        // Drops the front entry before adding one, so at most kKept stay. An answer made again for
        // a known key is replaced where it stands, so entries leave in the order their keys first
        // came in.
        if (m_kept.size() == kKept)
            m_kept.pop_front();
        kept = &m_kept.emplace_back();
        kept->key = std::move(request->key);
    }
    // Read afresh in place: the query's rows point into its text, which stays where it is.
    kept->answer = CParsedAnswers::SParsed{};
    // The text must be in its final place before ReadRows runs, because the rows it makes point
    // into it. Moving or changing the text afterwards would leave them pointing at the wrong
    // bytes.
    kept->answer.text = std::move(answer);
    CParsedAnswers::ReadRows(kept->answer);
    return PageOf(kept->answer, requestText, request->count);
}

namespace {

// A request's range: "strdate" (or "begindate") to "enddate", both given.
std::optional<std::pair<long, long>> RangeOf(const std::string& requestText)
{
    // "strdate" wins when both starts are given; "begindate" is read only when it is missing or
    // empty.
    std::string from = TableValue(requestText, "strdate");
    if (from.empty())
        from = TableValue(requestText, "begindate");
    const std::string to = TableValue(requestText, "enddate");
    if (from.empty() || to.empty())
        return std::nullopt;
    return std::pair(std::atol(from.c_str()), std::atol(to.c_str()));
}

// Splits the decimal digits, so 20240115 becomes year 2024, month 1, day 15. ok() turns down days
// that the calendar lacks, such as 20240230, and also 0.
std::optional<std::chrono::sys_days> DaysOf(std::int32_t date)
{
    const std::chrono::year_month_day day{std::chrono::year{date / 10000},
                                          std::chrono::month{static_cast<unsigned>(date / 100 % 100)},
                                          std::chrono::day{static_cast<unsigned>(date % 100)}};
    if (!day.ok())
        return std::nullopt;
    return std::chrono::sys_days(day);
}

std::int32_t DateOf(std::chrono::sys_days days)
{
    const std::chrono::year_month_day day(days);
    return static_cast<std::int32_t>(int(day.year()) * 10000 + static_cast<int>(unsigned(day.month())) * 100 +
                                     static_cast<int>(unsigned(day.day())));
}

bool IsWeekend(std::chrono::sys_days days)
{
    const std::chrono::weekday day(days);
    return day == std::chrono::Saturday || day == std::chrono::Sunday;
}

}  // namespace

// Counts on the day line and not on the digits, so 20240131 plus 1 is 20240201.
std::int32_t AddCalendarDays(std::int32_t date, int days)
{
    const auto start = DaysOf(date);
    return start ? DateOf(*start + std::chrono::days{days}) : 0;
}

// Each counted step moves at least one day and then on past a weekend, so Friday 20240105 plus 1
// is Monday 20240108. A count of 0 returns the date itself, even on a weekend. Only weekends are
// left out: a public holiday on a weekday counts as a trading day.
std::int32_t AddTradingDays(std::int32_t date, int count)
{
    auto day = DaysOf(date);
    if (!day)
        return 0;
    const int step = count < 0 ? -1 : 1;
    for (int left = count < 0 ? -count : count; left > 0; --left) {
        do
            *day += std::chrono::days{step};
        while (IsWeekend(*day));
    }
    return DateOf(*day);
}

std::int32_t SessionDate(std::int32_t date, std::int32_t time)
{
    // The weekday before the date is followed by the date only when the date is a weekday.
    const std::int32_t before = AddTradingDays(date, -1);
    // On Saturday 20240106 the weekday before is 20240105 and the next after that is 20240108, not
    // the date, so Friday is returned at any hour. On Monday 20240108 the result is 20240105 at
    // 92959 and the Monday itself from 93000.
    return AddTradingDays(before, 1) == date && time >= kSessionOpen ? date : before;
}

std::int32_t NoLaterThan(std::int32_t hhmmss, std::int32_t now)
{
    return std::min(hhmmss, now);
}

// Hands back the original text when no time was changed, so an answer is written anew from the
// table only when it has to be.
std::string TimesNoLaterThan(const std::string& answerText, const char* column, std::int32_t now)
{
    if (answerText.find("TBL_OUT=") == std::string::npos)
        return answerText;
    CPeerAnswerTable table(answerText);
    return TimesNoLaterThan(table, column, now) ? table.Text() : answerText;
}

bool TimesNoLaterThan(CPeerAnswerTable& table, const char* column, std::int32_t now,
                      const std::function<bool(std::size_t row)>& rowOfTheDay)
{
    if (!table.Has(column))
        return false;
    bool changed = false;
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
        const std::string text = table.Get(row, column);
        // The times are compared as numbers, so "093015" is 93015. Empty cells and times up to and
        // including now keep their text, and the row test is asked only about rows whose time is
        // later.
        if (text.empty() || std::atoi(text.c_str()) <= now || (rowOfTheDay && !rowOfTheDay(row)))
            continue;
        char hhmmss[16];
        // The zeros in front keep six digits: 93000 is written as "093000".
        std::snprintf(hhmmss, sizeof hhmmss, "%06d", now);
        (void)table.Set(row, column, hhmmss);
        changed = true;
    }
    return changed;
}

// The comparison is by text, as function is a std::string; the function must match one of the
// entries exactly.
bool IsDatedQuery(const std::string& function)
{
    static const char* const kDated[] = {"411511", "411513", "411518", "411520",
                                         "411525", "411560", "411808", "411811"};
    return std::any_of(std::begin(kDated), std::end(kDated), [&](const char* f) { return function == f; });
}

std::string RowsInRange(const std::string& answerText, const std::string& requestText)
{
    const auto range = RangeOf(requestText);
    if (!range || answerText.find("TBL_OUT=") == std::string::npos)
        return answerText;
    CPeerAnswerTable table(answerText);
    // Dates written yyyymmdd sort as plain numbers, so the range can be compared directly, with
    // both ends included. A column that reads as 0 passes the choice on to the next one. A row
    // with no date at all stays 0 and drops out of a range that starts at a real date.
    table.KeepRows([&](std::size_t row) {
        long date = 0;
        for (const char* column : {"bizdate", "orderdate", "cleardate", "matchdate", "trddate"})
            if (date == 0)
                date = std::atol(table.Get(row, column).c_str());
        return date >= range->first && date <= range->second;
    });
    return table.Text();
}

std::string CurrencyName(const std::string& moneytype)
{
    return plat::Utf8ToGbk(moneytype == "0" ? "人民币" : moneytype == "1" ? "港币" : moneytype == "2" ? "美元" : "");
}

Bytes TextAnswer(const std::string& gbkText)
{
    // The body is filled with zeros, which gives the byte after the text its terminator and leaves
    // bytes 4 to 19 at 0. The length does not count the terminator: a text of 2 bytes makes a body
    // of 23.
    Bytes body(20 + gbkText.size() + 1, 0);
    PutU32(body.data(), static_cast<std::uint32_t>(gbkText.size()));
    std::memcpy(body.data() + 20, gbkText.data(), gbkText.size());
    return body;
}

Bytes CodeTableAnswer(const Bytes& request, const SPeerCodeTable* table)
{
    Bytes answer(kCodeAnswerHeadBytes, 0);
    // A request that is too short leaves the market word as four zero bytes.
    if (request.size() >= kCodeRequestBytes)
        std::memcpy(answer.data(), request.data(), 4);
    PutU16(answer.data() + 4, kCodeTableKind);
    // The bare head with byte 6 still 0 tells that no table follows.
    if (table == nullptr)
        return answer;
    const std::uint32_t count = static_cast<std::uint32_t>(table->codes.size());
    // Version and count go in before the version check, so a client that is up to date still gets
    // both, with byte 6 and the count at 9 left at 0.
    PutU32(answer.data() + 13, table->version);
    PutU32(answer.data() + 17, count);
    // A client that has this version already gets no table again.
    if (request.size() >= kCodeRequestBytes && GetU32(request.data() + 6) == table->version && table->version != 0)
        return answer;
    answer[6] = 1;
    PutU32(answer.data() + 9, count);
    // Copied out before the resize, which may move the buffer; the entry pointer is taken after it
    // for the same reason. Three codes make 45 + 3 * 56 = 213 bytes.
    const std::string market(reinterpret_cast<const char*>(answer.data()), 4);
    answer.resize(kCodeAnswerHeadBytes + count * kCodeEntryBytes, 0);
    std::uint8_t* entry = answer.data() + kCodeAnswerHeadBytes;
    for (const SPeerCode& code : table->codes) {
        // At most 37 bytes from offset 4 reach up to byte 40, so byte 41 stays 0 and ends the key
        // before the value at 42. With the market's 4 bytes in front, 33 are left for the code.
        const std::string key = (market + code.code).substr(0, 37);
        std::memcpy(entry, market.data(), 4);
        std::memcpy(entry + 4, key.data(), key.size());
        PutU32(entry + 42, static_cast<std::uint32_t>(code.value));
        if (code.suffixFlags) {
            entry[47] |= 0x80;
            entry[52] |= 0x02;
        }
        entry += kCodeEntryBytes;
    }
    return answer;
}

// The size is that of the converted content before escaping: "a,b" counts as 3, though it travels
// as "a#Cb". It is given as both position and total because the whole file goes out in one answer.
std::string PublicFileAnswerText(const std::string& name, const std::string& utf8Content)
{
    const std::string content = plat::Utf8ToGbk(utf8Content);
    const std::string size = std::to_string(content.size());
    return "FUN=PUB0001&TBL_OUT=filename,filecontent,position,totalsize;" + Escaped(plat::Utf8ToGbk(name)) + "," +
           Escaped(content) + "," + size + "," + size + ";";
}

// Date and time come from one reading of the clock, so they belong together even around midnight.
std::pair<std::int32_t, std::int32_t> PeerDateTime(const std::optional<std::pair<std::int32_t, std::int32_t>>& fixed)
{
    if (fixed)
        return *fixed;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    return {(local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday,
            local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec};
}

std::string WithDate(std::string text, std::int32_t date, std::int32_t time)
{
    if (text.find('{') == std::string::npos)
        return text;  // no token: the text as it came, not copied
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', at)) {
        const std::size_t close = text.find('}', open);
        // A '{' that is never closed ends the search; the text from there on is added after the
        // loop.
        if (close == std::string::npos)
            break;
        // Copies what lies between the last token and this one. The token is only a view into
        // text, which must therefore stay unchanged during the loop.
        out.append(text, at, open - at);
        const std::string_view token(text.data() + open + 1, close - open - 1);
        std::string value;
        if (token == "today") {
            value = std::to_string(date);
        } else if (token == "now") {
            char hhmmss[8];
            std::snprintf(hhmmss, sizeof hhmmss, "%06d", time);
            value = hhmmss;
        } else {
            const bool calendar = token.rfind("today", 0) == 0;
            const bool trading = token.rfind("tday", 0) == 0;
            const std::string_view offset = token.substr(calendar ? 5 : 4);
            int days = 0;
            // A sign and at least one more character are required, and the number must reach to
            // the end of the token: "today+3" passes, "today+3x" does not. An offset that fails
            // leaves value empty, and the token is then copied as it stands.
            const bool number = (calendar || trading) && offset.size() >= 2 && (offset[0] == '+' || offset[0] == '-') &&
                                std::from_chars(offset.data() + 1, offset.data() + offset.size(), days).ptr ==
                                    offset.data() + offset.size();
            if (number) {
                // The sign was skipped in reading the number and is applied here. On Friday
                // 20240105, "{today+1}" becomes 20240106 and "{tday+1}" 20240108.
                days = offset[0] == '-' ? -days : days;
                value = std::to_string(calendar ? AddCalendarDays(date, days) : AddTradingDays(date, days));
            }
        }
        if (value.empty())
            out.append(text, open, close + 1 - open);  // not a date token: the text stays
        else
            out += value;
        at = close + 1;
    }
    out.append(text, at, std::string::npos);
    return out;
}

// Eight bytes with the date at 0 and the time at 4, both taken from a single PeerDateTime call.
Bytes ServerTimeAnswer(const std::optional<std::pair<std::int32_t, std::int32_t>>& fixed)
{
    const auto [date, time] = PeerDateTime(fixed);
    Bytes body(8, 0);
    PutU32(body.data(), static_cast<std::uint32_t>(date));
    PutU32(body.data() + 4, static_cast<std::uint32_t>(time));
    return body;
}

}  // namespace peers::trading
