#include "peers/TradingServer/TradingPeerServices.h"

#include "peers/TradingServer/PeerAnswerTable.h"

#include "Platform/GbkCodec.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

namespace peers::trading {
namespace {

constexpr std::uint16_t kCodeTableKind = 22;

// The value of key in a request text of "key=value" parts joined by '&'.
std::string PartValue(const std::string& text, const std::string& key)
{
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
    for (std::size_t i = 0; i < names.size(); ++i)
        row.try_emplace(names[i], i < values.size() ? values[i] : std::string());
    return row;
}

namespace {

// Whether a row lies in a dated request's window ("strdate" to "enddate" over "bizdate"); every
// row does without byDate, without the dates or without the column.
class CDateWindow {
public:
    CDateWindow(const std::string& requestText, const std::vector<std::string>& names, bool byDate)
        : m_from(TableValue(requestText, "strdate")), m_to(TableValue(requestText, "enddate"))
    {
        const auto column = std::find(names.begin(), names.end(), "bizdate");
        m_all = !byDate || m_from.empty() || m_to.empty() || column == names.end();
        m_column = static_cast<std::size_t>(column - names.begin());
    }
    bool Holds(const std::string& row) const
    {
        if (m_all)
            return true;
        const std::vector<std::string> values = SplitTableText(row, ',');
        const long date = m_column < values.size() ? std::atol(values[m_column].c_str()) : 0;
        return date >= std::atol(m_from.c_str()) && date <= std::atol(m_to.c_str());
    }

private:
    std::string m_from;
    std::string m_to;
    bool m_all = true;
    std::size_t m_column = 0;
};

// AnswerPage over a text read once.
std::string PageOf(const CParsedAnswers::SParsed& read, const std::string& requestText, const std::string& count,
                   bool byDate)
{
    if (read.rows.empty() || read.cursorColumn == static_cast<std::size_t>(-1))
        return read.text;
    const std::string cursor = TableValue(requestText, "poststr");
    std::size_t first = 1;
    if (const auto at = cursor.empty() ? read.cursors.end() : read.cursors.find(cursor); at != read.cursors.end())
        first = at->second + 1;
    const std::size_t limit = static_cast<std::size_t>(std::max(0, std::atoi(count.c_str())));
    const std::string names(read.rows[0]);
    const CDateWindow window(requestText, SplitTableText(names, ','), byDate);
    std::string page = read.text.substr(0, read.rowsAt) + names + ";";
    std::size_t taken = 0;
    for (std::size_t row = first; row < read.rows.size() && taken < limit; ++row) {
        const std::string text(read.rows[row]);
        if (window.Holds(text)) {
            page += text + ";";
            ++taken;
        }
    }
    return page;
}

}  // namespace

std::string AnswerPage(const std::string& answerText, const std::string& requestText, bool byDate,
                       CParsedAnswers* parsed)
{
    const std::string count = TableValue(requestText, "count");
    const std::size_t tableAt = answerText.find("TBL_OUT=");
    if (count.empty() || tableAt == std::string::npos)
        return answerText;
    if (const CParsedAnswers::SParsed* read = parsed != nullptr ? parsed->Find(answerText) : nullptr)
        return PageOf(*read, requestText, count, byDate);
    const std::size_t rowsAt = tableAt + 8;
    std::string table = answerText.substr(rowsAt);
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
    for (std::size_t row = 1; row < rows.size() && !cursor.empty(); ++row) {
        const std::vector<std::string> values = SplitTableText(rows[row], ',');
        if (index < values.size() && values[index] == cursor) {
            first = row + 1;
            break;
        }
    }
    const std::size_t limit = static_cast<std::size_t>(std::max(0, std::atoi(count.c_str())));
    // A dated query ("strdate", "enddate") sees only the rows whose "bizdate" lies inside.
    const CDateWindow window(requestText, names, byDate);
    std::string page = answerText.substr(0, rowsAt) + rows[0] + ";";
    std::size_t taken = 0;
    for (std::size_t row = first; row < rows.size() && taken < limit; ++row)
        if (window.Holds(rows[row])) {
            page += rows[row] + ";";
            ++taken;
        }
    return page;
}

Bytes TextAnswer(const std::string& gbkText)
{
    Bytes body(20 + gbkText.size() + 1, 0);
    PutU32(body.data(), static_cast<std::uint32_t>(gbkText.size()));
    std::memcpy(body.data() + 20, gbkText.data(), gbkText.size());
    return body;
}

Bytes CodeTableAnswer(const Bytes& request, const SPeerCodeTable* table)
{
    Bytes answer(kCodeAnswerHeadBytes, 0);
    if (request.size() >= kCodeRequestBytes)
        std::memcpy(answer.data(), request.data(), 4);
    PutU16(answer.data() + 4, kCodeTableKind);
    if (table == nullptr)
        return answer;
    const std::uint32_t count = static_cast<std::uint32_t>(table->codes.size());
    PutU32(answer.data() + 13, table->version);
    PutU32(answer.data() + 17, count);
    // A client that has this version already gets no table again.
    if (request.size() >= kCodeRequestBytes && GetU32(request.data() + 6) == table->version && table->version != 0)
        return answer;
    answer[6] = 1;
    PutU32(answer.data() + 9, count);
    const std::string market(reinterpret_cast<const char*>(answer.data()), 4);
    answer.resize(kCodeAnswerHeadBytes + count * kCodeEntryBytes, 0);
    std::uint8_t* entry = answer.data() + kCodeAnswerHeadBytes;
    for (const SPeerCode& code : table->codes) {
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

std::string PublicFileAnswerText(const std::string& name, const std::string& utf8Content)
{
    const std::string content = plat::Utf8ToGbk(utf8Content);
    const std::string size = std::to_string(content.size());
    return "FUN=PUB0001&TBL_OUT=filename,filecontent,position,totalsize;" + Escaped(plat::Utf8ToGbk(name)) + "," +
           Escaped(content) + "," + size + "," + size + ";";
}

std::pair<std::int32_t, std::int32_t> PeerDateTime(const std::optional<std::pair<std::int32_t, std::int32_t>>& fixed)
{
    if (fixed)
        return *fixed;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return {(local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday,
            local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec};
}

std::string WithDate(std::string text, std::int32_t date)
{
    static constexpr std::string_view kToken = "{today}";
    const std::string value = std::to_string(date);
    for (std::size_t at = text.find(kToken); at != std::string::npos; at = text.find(kToken, at + value.size()))
        text.replace(at, kToken.size(), value);
    return text;
}

Bytes ServerTimeAnswer(const std::optional<std::pair<std::int32_t, std::int32_t>>& fixed)
{
    const auto [date, time] = PeerDateTime(fixed);
    Bytes body(8, 0);
    PutU32(body.data(), static_cast<std::uint32_t>(date));
    PutU32(body.data() + 4, static_cast<std::uint32_t>(time));
    return body;
}

}  // namespace peers::trading
