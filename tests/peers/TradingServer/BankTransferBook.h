#pragma once

// The peer's bank side for the bank forms: the banks linked to each fund account, as the
// fixtures' accounts give them, each with its currency, password and balance (the demo's: bank
// "1001" in renminbi, 100,000.00, and "1002" in US dollars, 5,000.00). A transfer (410605)
// checks the passwords the bank's rule asks for (the fixtures' 410211 answer; no rule asks for
// both), moves the money between the bank and the securities funds (the caller moves the
// securities side, which the counter's book keeps), and answers a serial; a wrong password, an
// amount over the bank's balance or, to the bank, over what the securities account may give is
// answered with "syserrid" and "errmsg". A balance query (410606)
// answers the bank's balance in "fundeffect". Both are listed by the transfer records (410608)
// after the fixtures' own rows, each with the bank's balance after it ("bankbal") and the money it
// moved into the securities account ("fundeffect": none for a query). Texts in the code page. The owner serialises
// calls.
#include "peers/TradingServer/TradingPeerFixtures.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace peers::trading {

// What a transfer moved into the securities account (cents > 0) or out of it, in its currency.
struct SBankMove {
    std::string moneytype;
    std::int64_t cents = 0;
};

class CBankTransferBook {
public:
    // The banks linked to account, replacing those it had; an account has none until then.
    void SetBanks(const std::string& account, const std::vector<SPeerBank>& banks);
    // The answer of a bank function (410605, 410606, 410608) of account's request; nothing
    // for other functions. rulesGbk: the 410211 answer of the request's currency (or none);
    // recordsGbk: the fixtures' 410608 answer (or none); fundPassword: the account's; time: the
    // peer clock's (hhmmss), the records' time; drawable: what the securities account may give
    // in a currency (none: no bound), beyond which a transfer to the bank is refused. A transfer
    // done tells what it moved in *moved.
    using Drawable = std::function<std::int64_t(const std::string& moneytype)>;
    [[nodiscard]] std::optional<std::string> Answer(const std::string& account, const std::string& function,
                                                    const std::string& requestGbk, const std::string* rulesGbk,
                                                    const std::string* recordsGbk, const std::string& fundPassword,
                                                    std::int32_t time, SBankMove* moved, const Drawable& drawable = {});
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
        std::int64_t bankBalance = 0;  // the bank's balance after the record
    };

    std::map<std::string, SBank>& BanksOf(const std::string& account);
    [[nodiscard]] std::string Transfer(const std::string& account, const std::string& request,
                                       const std::string* rulesGbk, const std::string& fundPassword,
                                       const std::string& time, SBankMove* moved, const Drawable& drawable);
    [[nodiscard]] std::string Balance(const std::string& account, const std::string& request,
                                      const std::string* rulesGbk, const std::string& fundPassword,
                                      const std::string& time);
    [[nodiscard]] std::string Records(const std::string& account, const std::string* recordsGbk) const;
    [[nodiscard]] std::string NextSerial();

    std::map<std::string, std::map<std::string, SBank>> m_banks;  // by account, then bank code
    std::vector<SRecord> m_records;
    int m_serial = 0;
};

}  // namespace peers::trading
