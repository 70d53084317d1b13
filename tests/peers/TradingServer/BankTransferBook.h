#pragma once

// The peer's bank side for the bank forms: each demo fund account has two linked banks, each
// with a balance and a bank password kept here (bank "1001" in renminbi, password "111111",
// 100,000.00; bank "1002" in US dollars, password "222222", 5,000.00). A transfer (410605)
// checks the passwords the bank's rule asks for (the fixtures' 410211 answer; no rule asks for
// both), moves the money between the bank and the securities funds, and answers a serial; a
// wrong password or an amount over the balance is answered with "syserrid" and "errmsg". A
// balance query (410606) answers the bank's balance in "fundeffect". Both are listed by the
// transfer records (410608) after the fixtures' own rows, and the funds query (410502) shows the
// money moved. Texts in the code page. The owner serialises calls.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace peers::trading {

class CBankTransferBook {
public:
    // The answer of a bank function (410605, 410606, 410608) of account's request; nothing
    // for other functions. rulesGbk: the 410211 answer of the request's currency (or none);
    // recordsGbk: the fixtures' 410608 answer (or none); fundPassword: the account's.
    [[nodiscard]] std::optional<std::string> Answer(const std::string& account, const std::string& function,
                                                    const std::string& requestGbk, const std::string* rulesGbk,
                                                    const std::string* recordsGbk, const std::string& fundPassword);
    // The funds answer (410502) with the money moved by transfers of account.
    [[nodiscard]] std::string ApplyToFunds(const std::string& account, const std::string& fundsGbk) const;
    [[nodiscard]] std::size_t TransferCount() const { return m_records.size(); }

private:
    struct SBank {
        std::string moneytype;
        std::string password;
        std::int64_t cents = 0;
    };
    struct SRecord {
        std::string account;
        std::string sno;
        std::string opertime;
        std::string bankcode;
        std::string moneytype;
        std::string banktrantype;
        std::int64_t cents = 0;
        std::int64_t fundeffect = 0;
    };

    std::map<std::string, SBank>& BanksOf(const std::string& account);
    [[nodiscard]] std::string Transfer(const std::string& account, const std::string& request,
                                       const std::string* rulesGbk, const std::string& fundPassword);
    [[nodiscard]] std::string Balance(const std::string& account, const std::string& request,
                                      const std::string* rulesGbk, const std::string& fundPassword);
    [[nodiscard]] std::string Records(const std::string& account, const std::string* recordsGbk) const;
    [[nodiscard]] std::string NextSerial();

    std::map<std::string, std::map<std::string, SBank>> m_banks;         // by account, then bank code
    std::map<std::string, std::map<std::string, std::int64_t>> m_moved;  // by account, then money type
    std::vector<SRecord> m_records;
    int m_serial = 0;
};

}  // namespace peers::trading
