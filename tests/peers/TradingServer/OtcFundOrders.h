#pragma once

// The OTC fund side of the paper counter: one fund's information (410810 asked with a fund
// code, within the company asked for where the demo lists that company's funds), the fund
// orders it accepts (410801, answered with "sno", within the available funds of the fund's
// currency, which the account's book then holds for the order) and today's fund orders (410815:
// the fixture's rows, then the accepted orders; the session adds the fund order book's), every
// amount and share count with two decimals. A fund code the demo does not know is refused.
// The fixture's open purchases (today's and the cooling-off orders) hold their amounts in the
// funds of their fund account as the accepted ones do, its open redemptions and conversions
// their shares. A cancel of one of today's orders (410804) or of a cooling-off order (410862,
// the fixture's 410863 rows) is taken or refused by the order's listed state: an open order is
// listed "6" (已撤) from then on and a purchase's hold is freed; a cancelled, confirmed ("8") or
// void ("9") order is refused. Orders are numbered by the peer's fund order serial
// (FundOrderSerial.h). The periodic purchase plans: 410849 lists the fixture's plans and those
// applied for (410847), less those cancelled (410848). Texts in the code page; refusals in
// UTF-8. Not thread-safe: the peer calls it under its lock.
#include "peers/TradingServer/FundOrderSerial.h"
#include "peers/TradingServer/PeerAnswerTable.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace peers::trading {

class COtcFundOrders {
public:
    // A fund of a company the demo lists ("410810@<tacode>" of answers): its rows of that list,
    // none when the company has no such fund. Otherwise the fund's own answer
    // ("410810@<code>"), else its row of the fund list ("410810"); false with the refusal when
    // the demo has neither.
    [[nodiscard]] static bool FundInfo(const std::map<std::string, std::string>& answers, const std::string& tacode,
                                       const std::string& code, std::string* answer, std::string* refusal);

    // The money the book holds for a purchase while it is open, or frees at its cancel.
    struct SFundMoney {
        std::string moneytype = "0";
        std::int64_t cents = 0;
    };
    using AvailableFunds = std::function<std::int64_t(const std::string& moneytype)>;

    // An order of a known fund with a positive amount within the available funds of the fund's
    // currency, numbered by serial (null: past the fixtures' numbers by itself): its answer and,
    // in *money, what the book is to hold; else false with the refusal.
    bool Place(const std::map<std::string, std::string>& answers, const std::string& requestText, std::int32_t date,
               std::int32_t time, const AvailableFunds& available, std::string* answer, std::string* refusal,
               SFundMoney* money, CFundOrderSerial* serial = nullptr);
    // What the fixture's open purchases of account (rows naming it or no fund account; every row
    // for an empty account) hold in a currency: today's orders (410815) and the cooling-off
    // orders (410863) not cancelled since.
    [[nodiscard]] std::int64_t FixtureHeld(const std::map<std::string, std::string>& answers,
                                           const std::string& account, const std::string& moneytype) const;
    // 410815 (or 410863) on its fixture text (or on a table of its own columns without one): the
    // fixture's rows of account (as FixtureHeld reads them), then the accepted orders.
    [[nodiscard]] std::string TodaysOrders(const std::string& fixture, const std::string& account = {}) const;
    [[nodiscard]] std::string CoolingOffOrders(const std::string& fixture, const std::string& account = {}) const;

    // The shares answer (410809, its fixture text) with what the fixture's open redemptions and
    // conversions of today (410815) of account (as FixtureHeld reads it) hold: each order's
    // shares moved from the fund's available shares ("ofavl") to its frozen ones ("oftrdfrz").
    [[nodiscard]] std::string Shares(const std::map<std::string, std::string>& answers, const std::string& account,
                                     const std::string& fixture) const;
    // A cancel of one of today's orders (410804) or of a cooling-off order (410862): its answer
    // and, in *money, the hold of the book's own purchase it frees (nothing for an order in
    // shares or one of the fixture's, whose hold FixtureHeld stops counting); else false with
    // the refusal. A fixture order is one of account's (as FixtureHeld reads them).
    bool CancelOrder(const std::map<std::string, std::string>& answers, const std::string& requestText,
                     std::string* answer, std::string* refusal, SFundMoney* money, const std::string& account = {});

    // A plan of a known fund with a positive amount (410847), numbered by serial (null: on from
    // 9001 by itself): its answer; else false with the refusal.
    bool AddPlan(const std::map<std::string, std::string>& answers, const std::string& requestText, std::int32_t date,
                 std::string* answer, std::string* refusal, CFundPlanSerial* serial = nullptr);
    // A listed plan's cancel (410848); false with the refusal for a plan it does not list.
    bool CancelPlan(const std::map<std::string, std::string>& answers, const std::string& requestText,
                    std::string* answer, std::string* refusal, const std::string& account = {});
    // 410849: the plans applied for between the request's dates ("{today}" of the fixture's
    // plans is the counter's date); the fixture's plans of account (as FixtureHeld reads them).
    [[nodiscard]] std::string Plans(const std::map<std::string, std::string>& answers, const std::string& requestText,
                                    std::int32_t date, const std::string& account = {}) const;

private:
    struct SFundOrder {
        int number = 0;
        std::int32_t date = 0;
        std::int32_t time = 0;
        std::string fundid;
        std::string tacode;
        std::string code;
        std::string name;
        std::string businessCode;
        std::int64_t cents = 0;
        std::string moneytype = "0";
        bool cancelled = false;
    };
    // The fixture's orders of a list cancelled since, by "sno", as a list shows them.
    [[nodiscard]] std::string WithCancelled(CPeerAnswerTable table, const std::vector<std::string>& cancelled) const;
    [[nodiscard]] CPeerAnswerTable AllPlans(const std::map<std::string, std::string>& answers, std::int32_t date,
                                            const std::string& account) const;

    std::vector<SFundOrder> m_orders;
    int m_next = 0;                                           // without the peer's serial; 0: not started
    std::vector<std::string> m_cancelledToday;                // the fixture's 410815 orders, by "sno"
    std::vector<std::string> m_cancelledCoolingOff;           // the fixture's 410863 orders, by "sno"
    std::vector<std::map<std::string, std::string>> m_plans;  // applied for, by column
    std::vector<std::string> m_cancelledPlans;                // by "sno"
    int m_nextPlan = 9001;
};

}  // namespace peers::trading
