#include "peers/TradingServer/NewIssueOrders.h"

#include "peers/TradingServer/TradingPeerServices.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace peers::trading {
namespace {

// The request head: customer number i64 at 0, branch text at 8 (5 bytes); the text's length
// u32 at 707 and the text from 727.
constexpr std::size_t kHeadCustomerId = 0;
constexpr std::size_t kHeadBranch = 8;
constexpr std::size_t kHeadBranchBytes = 5;
constexpr std::size_t kTextLengthOffset = 707;
constexpr std::size_t kTextOffset = 727;

using Row = std::map<std::string, std::string>;

// The rows of an answer text "FUN=…&TBL_OUT=<columns>;<row>;<row>;…", each by column name.
std::vector<Row> AnswerRows(const std::string& answer)
{
    std::vector<Row> rows;
    const std::size_t table = answer.find("TBL_OUT=");
    if (table == std::string::npos)
        return rows;
    std::vector<std::vector<std::string>> lines;
    std::size_t start = table + 8;
    while (start < answer.size()) {
        std::size_t end = answer.find(';', start);
        if (end == std::string::npos)
            end = answer.size();
        std::vector<std::string> cells;
        const std::string line = answer.substr(start, end - start);
        for (std::size_t from = 0;;) {
            const std::size_t comma = line.find(',', from);
            cells.push_back(line.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            if (comma == std::string::npos)
                break;
            from = comma + 1;
        }
        lines.push_back(std::move(cells));
        start = end + 1;
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        Row row;
        for (std::size_t c = 0; c < lines[0].size() && c < lines[i].size(); ++c)
            row[lines[0][c]] = lines[i][c];
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string Cell(const Row& row, const char* column)
{
    const auto found = row.find(column);
    return found != row.end() ? found->second : std::string();
}

std::optional<Row> FindRow(const std::map<std::string, std::string>& answersGbk, const std::string& function,
                           const std::string& market, const std::string& code)
{
    const auto answer = answersGbk.find(function);
    // Every order asks whether it subscribes: a code the list does not name is not read for.
    if (answer == answersGbk.end() || (!code.empty() && answer->second.find(code) == std::string::npos))
        return std::nullopt;
    for (const Row& row : AnswerRows(answer->second))
        if (Cell(row, "market") == market && (code.empty() || Cell(row, "stkcode") == code))
            return row;
    return std::nullopt;
}

std::string RequestTextOfBody(const Bytes& body)
{
    if (body.size() <= kTextOffset)
        return {};
    std::uint32_t declared = 0;
    std::memcpy(&declared, body.data() + kTextLengthOffset, sizeof declared);
    const std::size_t room = std::min<std::size_t>(declared, body.size() - kTextOffset);
    const auto* text = reinterpret_cast<const char*>(body.data() + kTextOffset);
    return std::string(text, ::strnlen(text, room));
}

bool HeadNamesRecord(const Bytes& body, const SPeerAccountRecord& record)
{
    if (body.size() < kTextOffset)
        return false;
    std::int64_t customer = 0;
    for (int i = 7; i >= 0; --i)
        customer = (customer << 8) | body[kHeadCustomerId + static_cast<std::size_t>(i)];
    const auto* branch = reinterpret_cast<const char*>(body.data() + kHeadBranch);
    return customer == record.customerId && std::string(branch, ::strnlen(branch, kHeadBranchBytes)) == record.branch;
}

// A convertible or exchangeable bond issue of the issue list.
bool IsBondIssue(const Row& issue)
{
    const std::string type = Cell(issue, "stktype");
    return type == "8" || type == "t" || type == "T";
}

// The bond subscriptions' flags: "0D" from the single window, "B" from the batch.
bool IsBondSubscriptionFlag(const std::string& flag)
{
    return flag == "0D" || flag == "B";
}

// The issue a subscription names, from the issue list of its market; none for other requests.
// A new stock is subscribed with "0B", a bond issue with its own flags.
std::optional<Row> IssueOf(const std::map<std::string, std::string>& answersGbk, const std::string& text)
{
    const std::string function = FunctionOf(text);
    const std::string flag = TableValue(text, "bsflag");
    const bool beijing = function == "410611" && flag == "8B";
    const bool bond = function == "410411" && IsBondSubscriptionFlag(flag);
    if (!(function == "410411" && flag == "0B") && !beijing && !bond)
        return std::nullopt;
    std::optional<Row> issue =
        FindRow(answersGbk, beijing ? "410663" : "411549", TableValue(text, "market"), TableValue(text, "stkcode"));
    if (issue && !beijing && IsBondIssue(*issue) != bond)
        return std::nullopt;
    return issue;
}

// A bond subscription's quantity: at most the issue's upper limit, a multiple of its lower.
std::string BondQuantityRefusal(const Row& issue, long long quantity)
{
    const long long lower = std::atoll(Cell(issue, "minqty").c_str());
    const long long upper = std::atoll(Cell(issue, "maxqty").c_str());
    if (quantity > upper)
        return "申购数量" + std::to_string(quantity) + "超过申购上限" + std::to_string(upper);
    if (lower > 0 && quantity % lower != 0)
        return "申购数量须为申购下限" + std::to_string(lower) + "的整数倍";
    return {};
}

}  // namespace

bool IsNewIssueSubscription(const std::map<std::string, std::string>& answersGbk, const std::string& requestText)
{
    return IssueOf(answersGbk, requestText).has_value();
}

std::string NewIssueOrderRefusal(const std::map<std::string, std::string>& answersGbk,
                                 const std::map<std::string, SPeerAccount>& accounts, const std::string& loggedIn,
                                 const Bytes& body)
{
    const auto found = accounts.find(loggedIn);
    const SPeerAccount* account = found != accounts.end() ? &found->second : nullptr;
    const std::string text = RequestTextOfBody(body);
    const std::optional<Row> issue = IssueOf(answersGbk, text);
    if (!issue)
        return {};  // not a subscription: an ordinary limit buy, say
    const bool beijing = FunctionOf(text) == "410611";
    const std::string market = TableValue(text, "market");
    const std::string secuid = TableValue(text, "secuid");
    // Both sides lvalues, so the loop walks the account's own records and the pointer kept
    // below stays valid (with a temporary on one side the loop would walk a copy).
    static const std::vector<SPeerAccountRecord> kNoRecords;
    const std::vector<SPeerAccountRecord>& records = account != nullptr ? account->records : kNoRecords;
    const SPeerAccountRecord* named = nullptr;
    for (const SPeerAccountRecord& record : records)
        if (record.market == market && record.shareholderAccount == secuid)
            named = &record;
    if (named == nullptr)
        return "股东代码" + secuid + "不属于本资金账号";
    // The single bond subscription goes behind a zero head, every other one behind its record's.
    const bool bond = !beijing && IsBondIssue(*issue);
    if (!(bond && TableValue(text, "bsflag") == "0D") && !HeadNamesRecord(body, *named))
        return "委托的请求头不是股东" + secuid + "的";
    const long long quantity = std::atoll(TableValue(text, "qty").c_str());
    if (bond)
        return BondQuantityRefusal(*issue, quantity);
    long long limit = std::atoll(Cell(*issue, "maxqty").c_str());
    if (!beijing) {
        const std::optional<Row> quota = FindRow(answersGbk, "410610", market, "");
        limit =
            quota ? std::atoll(Cell(*quota, Cell(*issue, "stktype") == "W" ? "kccustquota" : "custquota").c_str()) : 0;
    }
    if (quantity > limit)
        return "申购数量" + std::to_string(quantity) + "超过可申购额度" + std::to_string(limit);
    return {};
}

}  // namespace peers::trading
