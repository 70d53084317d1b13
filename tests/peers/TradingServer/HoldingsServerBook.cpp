/*
 * Keeps two separate states for each account, the watched stocks and the set cost prices, both
 * lost when the object goes. Load replaces the watched stocks, and Answer then reads or changes
 * them through the binary kinds. Costs travel as text instead: CostReset stores a price under
 * market and code, and ApplyCosts rewrites the matching rows of a later holdings answer. A stock
 * is a (market, code) pair throughout, and that order has to be kept for the lookups to match.
 */
#include "peers/TradingServer/HoldingsServerBook.h"

#include "peers/TradingServer/PeerAnswerTable.h"
#include "peers/TradingServer/TradingPeerServices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace peers::trading {
namespace {

constexpr std::size_t kListHead = 20;
constexpr std::size_t kUpdateHead = 21;
constexpr std::size_t kAnswerTextAt = 20;
constexpr std::size_t kMarketAt = 7;

std::uint32_t U32(const Bytes& bytes, std::size_t at)
{
    // Least significant byte first, whatever the host's order. The caller must have made sure that
    // four bytes are there.
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::string TextAt(const Bytes& bytes, std::size_t at, std::size_t room)
{
    const auto* start = reinterpret_cast<const char*>(bytes.data() + at);
    // Stops at the first zero or at the field's end, so a text that fills its field needs no
    // terminator.
    return std::string(start, ::strnlen(start, room));
}

Bytes UpdateAnswer(std::int32_t result, const std::string& text)
{
    // Sized once, text and its terminating zero included.
    Bytes answer(kAnswerTextAt + text.size() + 1, 0);
    PutU32(answer, 0, static_cast<std::uint32_t>(result));
    std::copy(text.begin(), text.end(), answer.begin() + static_cast<std::ptrdiff_t>(kAnswerTextAt));
    return answer;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    // getline reports no empty part after a final separator. Adding it makes "a|b|" three parts,
    // so Load counts a line with an empty code as complete.
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

}  // namespace

bool CHoldingsServerBook::Load(const std::string& lines, std::string& error)
{
    // Only the watched stocks start afresh; set costs stay. Lines read before a malformed one
    // remain loaded.
    m_watched.clear();
    std::istringstream stream(lines);
    std::string line;
    while (std::getline(stream, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> parts = Split(line, '|');
        // The length limits are those of the item's fields, into which Answer copies the texts
        // without checking them again.
        if (parts.size() != 3 || parts[1].size() > 2 || parts[2].size() > 6) {
            error = "watched.txt: malformed line \"" + line + "\"";
            return false;
        }
        m_watched[parts[0]].emplace_back(parts[1], parts[2]);
    }
    return true;
}

Bytes CHoldingsServerBook::Answer(const std::string& account, std::uint16_t code, const Bytes& body)
{
    // Creates an empty list for an account not seen before, so its list answer has count 0 and an
    // update can add to it.
    std::vector<Stock>& watched = m_watched[account];
    if (code == kWatchedList) {
        Bytes answer(kListHead, 0);
        PutU32(answer, 0, static_cast<std::uint32_t>(watched.size()));
        for (const auto& [market, stock] : watched) {
            Bytes item(kItemBytes, 0);
            std::memcpy(item.data(), stock.data(), stock.size());
            std::memcpy(item.data() + kMarketAt, market.data(), market.size());
            answer.insert(answer.end(), item.begin(), item.end());
        }
        return answer;
    }
    // Any code but kWatchedList is handled as an update, so the caller filters with IsWatchedKind.
    // This test also keeps the subtraction below from wrapping under zero.
    if (body.size() < kUpdateHead)
        return UpdateAnswer(1, "request too short");
    const std::uint32_t count = U32(body, 1);
    // Dividing keeps a huge count from overflowing a product. A body of 103 bytes has 82 after the
    // head, room for two items, so a count of 3 is refused before the list is touched.
    if (count == 0 || count > (body.size() - kUpdateHead) / kItemBytes)
        return UpdateAnswer(1, "count does not match the items");
    const bool remove = body[0] == 1;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = kUpdateHead + i * kItemBytes;
        const Stock stock{TextAt(body, at + kMarketAt, 3), TextAt(body, at, kMarketAt)};
        const auto found = std::find(watched.begin(), watched.end(), stock);
        // Removing an absent stock or adding a present one changes nothing and still answers 0, so
        // a repeated update does no harm and the list holds no stock twice through updates.
        if (remove && found != watched.end())
            watched.erase(found);
        else if (!remove && found == watched.end())
            watched.push_back(stock);
    }
    return UpdateAnswer(0, "");
}

std::optional<std::string> CHoldingsServerBook::CostReset(const std::string& account, const std::string& requestText)
{
    if (FunctionOf(requestText) != "410450")
        return std::nullopt;
    const Stock stock{TableValue(requestText, "market"), TableValue(requestText, "stkcode")};
    // A later reset of the same stock replaces the price, which is kept as text until ApplyCosts
    // reads it.
    m_costs[account][stock] = TableValue(requestText, "costprice");
    return std::string("FUN=410450&TBL_OUT=errorcode,errormsg;0,;");
}

std::string CHoldingsServerBook::ApplyCosts(const std::string& account, std::string answerText) const
{
    const auto costs = m_costs.find(account);
    // Here the function is read from the answer's own text, not from the request.
    if (costs == m_costs.end() || FunctionOf(answerText) != "410503")
        return answerText;
    CPeerAnswerTable table(answerText);
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
        const auto set = costs->second.find({table.Get(row, "market"), table.Get(row, "stkcode")});
        if (set == costs->second.end())
            continue;
        // A set price of 10.50 with 200 shares gives a buycost of 2100.00; at a market value of
        // 2300.00 both profit columns become 200.00.
        const double cost = std::atof(set->second.c_str()) * std::atof(table.Get(row, "stkqty").c_str());
        char text[64];
        std::snprintf(text, sizeof text, "%.2f", cost);
        (void)table.Set(row, "buycost", text);
        // The profit follows the cost.
        std::snprintf(text, sizeof text, "%.2f", std::atof(table.Get(row, "mktval").c_str()) - cost);
        for (const char* column : {"income", "proincome"})
            (void)table.Set(row, column, text);
    }
    return table.Text();
}

std::vector<std::pair<std::string, std::string>> CHoldingsServerBook::Watched(const std::string& account) const
{
    const auto found = m_watched.find(account);
    // An unknown account gives an empty list and, unlike in Answer, gets no entry.
    return found != m_watched.end() ? found->second : std::vector<Stock>{};
}

}  // namespace peers::trading
