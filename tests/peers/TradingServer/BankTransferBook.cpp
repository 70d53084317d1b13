#include "peers/TradingServer/BankTransferBook.h"

#include "Platform/GbkCodec.h"
#include "peers/TradingServer/TradingPeerServices.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>

namespace peers::trading {

namespace {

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

SAnswerTable ReadAnswer(const std::string& text)
{
    SAnswerTable table;
    const std::size_t at = text.find("TBL_OUT=");
    if (at == std::string::npos)
        return table;
    table.head = text.substr(0, at + 8);
    std::string body = text.substr(at + 8);
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
        body.pop_back();
    const std::vector<std::string> rows = SplitOn(body, ';');
    if (rows.empty())
        return table;
    table.columns = SplitOn(rows[0], ',');
    for (std::size_t i = 1; i < rows.size(); ++i) {
        std::vector<std::string> values = SplitOn(rows[i], ',');
        values.resize(table.columns.size());
        table.rows.push_back(std::move(values));
    }
    return table;
}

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
        if (whole > 1'000'000'000'000)
            return std::nullopt;
    }
    if (decimals == 1)
        fraction *= 10;
    return whole * 100 + fraction;
}

std::string Amount(std::int64_t cents)
{
    char text[40];
    const char* sign = cents < 0 ? "-" : "";
    const std::int64_t magnitude = cents < 0 ? -cents : cents;
    std::snprintf(text, sizeof text, "%s%" PRId64 ".%02" PRId64, sign, magnitude / 100, magnitude % 100);
    return text;
}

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
    if (bank < 0 || type < 0 || money < 0 || source < 0 || fund < 0 || bankPwd < 0)
        return {true, true};
    for (const std::vector<std::string>& row : rules.rows)
        if (row[bank] == bankcode && row[type] == kind && row[money] == moneytype &&
            (row[source] == "0" || row[source] == "2"))
            return {row[bankPwd] != "0", row[fund] != "0"};
    return {true, true};
}

std::string NowHhmmss()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    (void)localtime_r(&now, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%d%02d%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

}  // namespace

std::map<std::string, CBankTransferBook::SBank>& CBankTransferBook::BanksOf(const std::string& account)
{
    auto [found, fresh] = m_banks.try_emplace(account);
    if (fresh) {
        found->second["1001"] = {"0", "111111", 10'000'000};
        found->second["1002"] = {"2", "222222", 500'000};
    }
    return found->second;
}

std::string CBankTransferBook::NextSerial()
{
    return std::to_string(20001 + m_serial++);
}

std::optional<std::string> CBankTransferBook::Answer(const std::string& account, const std::string& function,
                                                     const std::string& requestGbk, const std::string* rulesGbk,
                                                     const std::string* recordsGbk, const std::string& fundPassword)
{
    if (function == "410605")
        return Transfer(account, requestGbk, rulesGbk, fundPassword);
    if (function == "410606")
        return Balance(account, requestGbk, rulesGbk, fundPassword);
    if (function == "410608")
        return Records(account, recordsGbk);
    return std::nullopt;
}

std::string CBankTransferBook::Transfer(const std::string& account, const std::string& request,
                                        const std::string* rulesGbk, const std::string& fundPassword)
{
    const std::string function = "410605";
    const std::string bankcode = TableValue(request, "bankcode");
    const std::string kind = TableValue(request, "banktrantype");
    auto& banks = BanksOf(account);
    const auto bank = banks.find(bankcode);
    if (bank == banks.end() || bank->second.moneytype != TableValue(request, "moneytype"))
        return ErrorRow(function, "-1", "银行账户不存在");
    if (kind != "1" && kind != "2")
        return ErrorRow(function, "-2", "转账类型错误");
    const auto [bankNeeded, fundNeeded] = Needs(rulesGbk, bankcode, kind, bank->second.moneytype);
    if (bankNeeded && plat::GbkToUtf8(TableValue(request, "bankpwd")) != bank->second.password)
        return ErrorRow(function, "-3", "银行密码错误");
    if (fundNeeded && plat::GbkToUtf8(TableValue(request, "fundpwd")) != fundPassword)
        return ErrorRow(function, "-4", "资金密码错误");
    const std::optional<std::int64_t> cents = Cents(TableValue(request, "tranamt"));
    if (!cents || *cents <= 0)
        return ErrorRow(function, "-5", "转账金额错误");
    std::int64_t& moved = m_moved[account][bank->second.moneytype];
    if (kind == "1") {
        if (*cents > bank->second.cents)
            return ErrorRow(function, "-6", "银行余额不足");
        bank->second.cents -= *cents;
        moved += *cents;
    } else {
        bank->second.cents += *cents;
        moved -= *cents;
    }
    const std::string sno = NextSerial();
    m_records.push_back({account, sno, NowHhmmss(), bankcode, bank->second.moneytype, kind, *cents, 0});
    return "FUN=410605&TBL_OUT=sno,syserrid,errmsg;" + sno + ",,;";
}

std::string CBankTransferBook::Balance(const std::string& account, const std::string& request,
                                       const std::string* rulesGbk, const std::string& fundPassword)
{
    const std::string function = "410606";
    const std::string bankcode = TableValue(request, "bankcode");
    auto& banks = BanksOf(account);
    const auto bank = banks.find(bankcode);
    if (bank == banks.end() || bank->second.moneytype != TableValue(request, "moneytype"))
        return ErrorRow(function, "-1", "银行账户不存在");
    const auto [bankNeeded, fundNeeded] = Needs(rulesGbk, bankcode, "4", bank->second.moneytype);
    if (bankNeeded && plat::GbkToUtf8(TableValue(request, "bankpwd")) != bank->second.password)
        return ErrorRow(function, "-3", "银行密码错误");
    if (fundNeeded && plat::GbkToUtf8(TableValue(request, "fundpwd")) != fundPassword)
        return ErrorRow(function, "-4", "资金密码错误");
    const std::string sno = NextSerial();
    m_records.push_back({account, sno, NowHhmmss(), bankcode, bank->second.moneytype, "4", 0, bank->second.cents});
    return "FUN=410606&TBL_OUT=sno,fundeffect,syserrid,errmsg;" + sno + "," + Amount(bank->second.cents) + ",,;";
}

std::string CBankTransferBook::Records(const std::string& account, const std::string* recordsGbk) const
{
    SAnswerTable table = ReadAnswer(recordsGbk != nullptr ? *recordsGbk
                                                          : std::string("FUN=410608&TBL_OUT=sno,opertime,bankcode,"
                                                                        "moneytype,banktrantype,tranamt,fundeffect,"
                                                                        "status;"));
    for (const SRecord& record : m_records) {
        if (record.account != account)
            continue;
        std::vector<std::string> row(table.columns.size());
        const std::pair<const char*, std::string> values[] = {
            {"sno", record.sno},
            {"opertime", record.opertime},
            {"bankcode", record.bankcode},
            {"moneytype", record.moneytype},
            {"banktrantype", record.banktrantype},
            {"banktranid", record.banktrantype},
            {"tranamt", record.banktrantype == "4" ? std::string() : Amount(record.cents)},
            {"fundeffect", Amount(record.banktrantype == "4"   ? record.fundeffect
                                  : record.banktrantype == "1" ? record.cents
                                                               : -record.cents)},
            {"status", "2"},
        };
        for (const auto& [name, value] : values)
            if (const int column = ColumnOf(table, name); column >= 0)
                row[static_cast<std::size_t>(column)] = value;
        table.rows.push_back(std::move(row));
    }
    return WriteAnswer(table);
}

std::string CBankTransferBook::ApplyToFunds(const std::string& account, const std::string& fundsGbk) const
{
    const auto moved = m_moved.find(account);
    if (moved == m_moved.end())
        return fundsGbk;
    SAnswerTable table = ReadAnswer(fundsGbk);
    const int money = ColumnOf(table, "moneytype");
    const int fundid = ColumnOf(table, "fundid");
    if (money < 0)
        return fundsGbk;
    for (std::vector<std::string>& row : table.rows) {
        if (fundid >= 0 && row[static_cast<std::size_t>(fundid)] != account)
            continue;  // another fund account's row of the same answer
        const auto delta = moved->second.find(row[static_cast<std::size_t>(money)]);
        if (delta == moved->second.end())
            continue;
        for (const char* column : {"fundbal", "fundavl", "fund"})
            if (const int at = ColumnOf(table, column); at >= 0)
                if (const std::optional<std::int64_t> cents = Cents(row[static_cast<std::size_t>(at)]))
                    row[static_cast<std::size_t>(at)] = Amount(*cents + delta->second);
    }
    return WriteAnswer(table);
}

}  // namespace peers::trading
