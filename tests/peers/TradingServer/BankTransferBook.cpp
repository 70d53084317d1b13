/*
 * Plays the bank side of a trading server: it keeps each account's linked banks with their
 * balances and answers transfer, balance and record requests with text tables. Answer picks the
 * handler by function number. Transfer and Balance check the bank, the passwords and, for a
 * transfer, the amount before they change anything, then append to m_records, which Records later
 * lists. Amounts are held as whole cents, and error texts are converted from UTF-8 to GBK on the
 * way out.
 */
#include "peers/TradingServer/BankTransferBook.h"

#include "Platform/GbkCodec.h"
#include "peers/TradingServer/TradingPeerServices.h"

#include <cinttypes>
#include <cstdio>

namespace peers::trading {

namespace {

// Empty parts in the middle are kept, but an empty last one is dropped: "a;b;" gives "a" and "b",
// and "a,,b" gives three parts. Empty text gives none.
std::vector<std::string> SplitOn(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t at = text.find(separator, from);
        if (at == std::string::npos) {
            if (from < text.size())
                parts.push_back(text.substr(from));
            break;
        }
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    return parts;
}

// An answer's rows as column -> value maps (the title row gives the columns).
struct SAnswerTable {
    std::string head;  // "FUN=…&TBL_OUT="
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
};

// Parses "FUN=…&TBL_OUT=a,b;1,2;" into head, columns a and b, and one row. Text without "TBL_OUT="
// gives an empty table. Splitting the raw GBK bytes cannot cut a character, because the second
// byte of a GBK pair is never a comma or semicolon.
SAnswerTable ReadAnswer(const std::string& text)
{
    SAnswerTable table;
    const std::size_t at = text.find("TBL_OUT=");
    if (at == std::string::npos)
        return table;
    table.head = text.substr(0, at + 8);
    std::string body = text.substr(at + 8);
    // A line break after the last semicolon would otherwise become a row of its own.
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
        body.pop_back();
    const std::vector<std::string> rows = SplitOn(body, ';');
    if (rows.empty())
        return table;
    table.columns = SplitOn(rows[0], ',');
    for (std::size_t i = 1; i < rows.size(); ++i) {
        std::vector<std::string> values = SplitOn(rows[i], ',');
        // Gives each row exactly one value per column, so an index from ColumnOf is valid in every
        // row; this also restores an empty last value that SplitOn dropped.
        values.resize(table.columns.size());
        table.rows.push_back(std::move(values));
    }
    return table;
}

// The reverse of ReadAnswer: the title row and each row end with a semicolon, and the head is
// written back unchanged.
std::string WriteAnswer(const SAnswerTable& table)
{
    std::string text = table.head;
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        text += (i == 0 ? "" : ",") + table.columns[i];
    text += ';';
    for (const std::vector<std::string>& row : table.rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            text += (i == 0 ? "" : ",") + row[i];
        text += ';';
    }
    return text;
}

// Returns -1 when the title row lacks the name; callers must check before indexing.
int ColumnOf(const SAnswerTable& table, const std::string& name)
{
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        if (table.columns[i] == name)
            return static_cast<int>(i);
    return -1;
}

// "500", "500.5", "500.00" in cents; nothing for another text.
std::optional<std::int64_t> Cents(const std::string& text)
{
    std::int64_t whole = 0;
    std::int64_t fraction = 0;
    // -1 until the point is seen, then the number of decimals read; a second point or a third
    // decimal is refused.
    int decimals = -1;
    if (text.empty())
        return std::nullopt;
    for (const char c : text) {
        if (c == '.' && decimals < 0) {
            decimals = 0;
        } else if (c >= '0' && c <= '9') {
            if (decimals < 0)
                whole = whole * 10 + (c - '0');
            else if (decimals < 2)
                fraction = fraction * 10 + (c - '0'), ++decimals;
            else
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        // Checked after each character, so neither the next multiplication by ten nor the final
        // one by 100 can overflow.
        if (whole > 1'000'000'000'000)
            return std::nullopt;
    }
    // A single decimal counts tenths: "500.5" has fraction 5, which becomes 50, and the result is
    // 50050.
    if (decimals == 1)
        fraction *= 10;
    return whole * 100 + fraction;
}

std::string Amount(std::int64_t cents)
{
    char text[40];
    // The sign is written separately because dividing a small negative amount loses it: -50 cents
    // must give "-0.50", while -50 / 100 is 0.
    const char* sign = cents < 0 ? "-" : "";
    const std::int64_t magnitude = cents < 0 ? -cents : cents;
    std::snprintf(text, sizeof text, "%s%" PRId64 ".%02" PRId64, sign, magnitude / 100, magnitude % 100);
    return text;
}

// Has the same columns as a successful transfer, but with an empty sno and the code in syserrid,
// which success leaves empty.
std::string ErrorRow(const std::string& function, const std::string& code, const std::string& utf8Message)
{
    return plat::Utf8ToGbk("FUN=" + function + "&TBL_OUT=sno,syserrid,errmsg;," + code + "," + utf8Message + ";");
}

// Which passwords the rules of the answer ask for (bank, fund); both without a rule.
std::pair<bool, bool> Needs(const std::string* rulesGbk, const std::string& bankcode, const std::string& kind,
                            const std::string& moneytype)
{
    if (rulesGbk == nullptr)
        return {true, true};
    const SAnswerTable rules = ReadAnswer(*rulesGbk);
    const int bank = ColumnOf(rules, "bankcode"), type = ColumnOf(rules, "banktrantype"),
              money = ColumnOf(rules, "moneytype"), source = ColumnOf(rules, "sourcetype"),
              fund = ColumnOf(rules, "fundpwdflag"), bankPwd = ColumnOf(rules, "bankpwdflag");
    // Rules that lack one of these columns cannot be matched, so both passwords are asked for, as
    // without rules.
    if (bank < 0 || type < 0 || money < 0 || source < 0 || fund < 0 || bankPwd < 0)
        return {true, true};
    // The first row that fits bank, kind, currency and source decides. Any flag other than "0"
    // asks for the password, including an empty one.
    for (const std::vector<std::string>& row : rules.rows)
        if (row[bank] == bankcode && row[type] == kind && row[money] == moneytype &&
            (row[source] == "0" || row[source] == "2"))
            return {row[bankPwd] != "0", row[fund] != "0"};
    return {true, true};
}

}  // namespace

void CBankTransferBook::SetBanks(const std::string& account, const std::vector<SPeerBank>& banks)
{
    // Replaces the account's whole set of banks; records already made stay. If a code occurs
    // twice, the later entry wins.
    auto& linked = m_banks[account];
    linked.clear();
    for (const SPeerBank& bank : banks)
        linked[bank.code] = {bank.moneytype, bank.password, bank.cents};
}

// An account not seen before gets an empty set of banks, so its requests end in the unknown-bank
// error rather than a failed lookup.
std::map<std::string, CBankTransferBook::SBank>& CBankTransferBook::BanksOf(const std::string& account)
{
    return m_banks[account];
}

// One sequence serves all accounts and both transfers and balance queries; refused requests use no
// number.
std::string CBankTransferBook::NextSerial()
{
    return std::to_string(20001 + m_serial++);
}

// Returns nothing for a function this book does not handle, so the caller can tell that apart from
// an error row.
std::optional<std::string> CBankTransferBook::Answer(const std::string& account, const std::string& function,
                                                     const std::string& requestGbk, const std::string* rulesGbk,
                                                     const std::string* recordsGbk, const std::string& fundPassword,
                                                     std::int32_t time, SBankMove* moved, const Drawable& drawable)
{
    char hhmmss[16];
    // Padded to six digits, so 93005 becomes "093005".
    std::snprintf(hhmmss, sizeof hhmmss, "%06d", time);
    if (function == "410605")
        return Transfer(account, requestGbk, rulesGbk, fundPassword, hhmmss, moved, drawable);
    if (function == "410606")
        return Balance(account, requestGbk, rulesGbk, fundPassword, hhmmss);
    if (function == "410608")
        return Records(account, recordsGbk);
    return std::nullopt;
}

std::string CBankTransferBook::Transfer(const std::string& account, const std::string& request,
                                        const std::string* rulesGbk, const std::string& fundPassword,
                                        const std::string& time, SBankMove* moved, const Drawable& drawable)
{
    const std::string function = "410605";
    const std::string bankcode = TableValue(request, "bankcode");
    const std::string kind = TableValue(request, "banktrantype");
    auto& banks = BanksOf(account);
    const auto bank = banks.find(bankcode);
    // The currency in the request must match the linked bank's; a mismatch is answered like an
    // unknown bank.
    if (bank == banks.end() || bank->second.moneytype != TableValue(request, "moneytype"))
        return ErrorRow(function, "-1", "银行账户不存在");
    // Kind "1" moves money from the bank into the securities account, and "2" moves it back.
    if (kind != "1" && kind != "2")
        return ErrorRow(function, "-2", "转账类型错误");
    const auto [bankNeeded, fundNeeded] = Needs(rulesGbk, bankcode, kind, bank->second.moneytype);
    // The request carries GBK, so the password is converted to UTF-8 before it is compared.
    if (bankNeeded && plat::GbkToUtf8(TableValue(request, "bankpwd")) != bank->second.password)
        return ErrorRow(function, "-3", "银行密码错误");
    if (fundNeeded && plat::GbkToUtf8(TableValue(request, "fundpwd")) != fundPassword)
        return ErrorRow(function, "-4", "资金密码错误");
    const std::optional<std::int64_t> cents = Cents(TableValue(request, "tranamt"));
    // Zero is refused along with unreadable text; a minus sign already fails in Cents.
    if (!cents || *cents <= 0)
        return ErrorRow(function, "-5", "转账金额错误");
    if (kind == "1" && *cents > bank->second.cents)
        return ErrorRow(function, "-6", "银行余额不足");
    // The limit is asked for in the bank's currency; without a drawable function there is none.
    if (kind == "2" && drawable && *cents > drawable(bank->second.moneytype))
        return ErrorRow(function, "-7", "可取资金不足");
    // Every check has passed by now, so a refused transfer leaves the balance, moved and the
    // records untouched. For kind "1" and 500.00, a bank balance of 100000 cents drops to 50000.
    bank->second.cents += kind == "1" ? -*cents : *cents;
    // Seen from the securities account, so the sign is the opposite of the bank's change: +50000
    // in the same example.
    if (moved != nullptr)
        *moved = {bank->second.moneytype, kind == "1" ? *cents : -*cents};
    const std::string sno = NextSerial();
    // Stores the balance after the move, so a later listing shows it as it stood then.
    m_records.push_back({account, sno, time, bankcode, bank->second.moneytype, kind, *cents, bank->second.cents});
    return "FUN=410605&TBL_OUT=sno,syserrid,errmsg;" + sno + ",,;";
}

std::string CBankTransferBook::Balance(const std::string& account, const std::string& request,
                                       const std::string* rulesGbk, const std::string& fundPassword,
                                       const std::string& time)
{
    const std::string function = "410606";
    const std::string bankcode = TableValue(request, "bankcode");
    auto& banks = BanksOf(account);
    const auto bank = banks.find(bankcode);
    if (bank == banks.end() || bank->second.moneytype != TableValue(request, "moneytype"))
        return ErrorRow(function, "-1", "银行账户不存在");
    // A balance query has its own kind, "4", in the rules, so it may need other passwords than a
    // transfer at the same bank.
    const auto [bankNeeded, fundNeeded] = Needs(rulesGbk, bankcode, "4", bank->second.moneytype);
    if (bankNeeded && plat::GbkToUtf8(TableValue(request, "bankpwd")) != bank->second.password)
        return ErrorRow(function, "-3", "银行密码错误");
    if (fundNeeded && plat::GbkToUtf8(TableValue(request, "fundpwd")) != fundPassword)
        return ErrorRow(function, "-4", "资金密码错误");
    const std::string sno = NextSerial();
    // The query is recorded too, with amount 0 and the unchanged balance, and appears in the
    // listing.
    m_records.push_back({account, sno, time, bankcode, bank->second.moneytype, "4", 0, bank->second.cents});
    return "FUN=410606&TBL_OUT=sno,fundeffect,syserrid,errmsg;" + sno + "," + Amount(bank->second.cents) + ",,;";
}

// Keeps the rows of the given answer and adds this account's own records after them, in the order
// they were made.
std::string CBankTransferBook::Records(const std::string& account, const std::string* recordsGbk) const
{
    // Without a given answer, a title row alone sets the columns.
    SAnswerTable table = ReadAnswer(recordsGbk != nullptr ? *recordsGbk
                                                          : std::string("FUN=410608&TBL_OUT=sno,opertime,bankcode,"
                                                                        "moneytype,banktrantype,tranamt,fundeffect,"
                                                                        "moneytypename,bankbal,status;"));
    for (const SRecord& record : m_records) {
        if (record.account != account)
            continue;
        std::vector<std::string> row(table.columns.size());
        // The values are matched to columns by name, since a given answer may order or choose its
        // columns differently. A transfer of kind "2" for 500.00 gives tranamt "500.00" and
        // fundeffect "-500.00".
        const std::pair<const char*, std::string> values[] = {
            {"sno", record.sno},
            {"opertime", record.opertime},
            {"bankcode", record.bankcode},
            {"moneytype", record.moneytype},
            {"banktrantype", record.banktrantype},
            {"banktranid", record.banktrantype},
            {"tranamt", record.banktrantype == "4" ? std::string() : Amount(record.cents)},
            // The money the record moved into the securities account: none for a query, whose
            // balance is the row's "bankbal".
            {"fundeffect", Amount(record.banktrantype == "4"   ? 0
                                  : record.banktrantype == "1" ? record.cents
                                                               : -record.cents)},
            {"moneytypename", CurrencyName(record.moneytype)},
            {"bankbal", Amount(record.bankBalance)},
            {"status", "2"},
        };
        // A value whose column is absent is skipped, and a column without a value here stays
        // empty.
        for (const auto& [name, value] : values)
            if (const int column = ColumnOf(table, name); column >= 0)
                row[static_cast<std::size_t>(column)] = value;
        table.rows.push_back(std::move(row));
    }
    return WriteAnswer(table);
}

}  // namespace peers::trading
