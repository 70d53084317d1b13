/*
 * Answers the fund requests of a test trading peer out of the fixtures' answer texts plus a small
 * state of its own. The fixture texts are never edited: lists, holds and share counts are worked
 * out anew on each call from the text handed in, the accepted orders and plans, and the "sno"
 * values cancelled since. A purchase goes through the fund lookup, the checks and the numbering
 * before it is stored, so a refusal leaves no trace. The amount to hold or free is passed back
 * through an out parameter for the caller to apply, while holds of fixture orders are summed on
 * demand.
 */
#include "peers/TradingServer/OtcFundOrders.h"

#include "Platform/GbkCodec.h"
#include "peers/TradingServer/TradingPeerBookCells.h"
#include "peers/TradingServer/TradingPeerServices.h"

#include <algorithm>
#include <cstdlib>

namespace peers::trading {
namespace {

// Serves both as the key into the answers, alone or with "@" and a company or fund code, and as
// the function number of the tables built from them.
constexpr const char* kFundInfo = "410810";
constexpr const char* kPlans = "410849";
constexpr const char* kCancelledStatus = "6";  // 已撤
constexpr const char* kConfirmedStatus = "8";  // 已成: the fund company confirmed it
constexpr const char* kVoidStatus = "9";       // 废单
// The columns of a plan list when the answers have no 410849 text. They include "statusname",
// which AddPlan does not store and Plans fills in from "status".
const std::vector<std::string> kPlanColumns = {"agentid",   "fundid",    "tacode",   "ofcode",     "trdid",
                                               "orderdate", "sno",       "orderamt", "actionmode", "sendday",
                                               "dealflag",  "begindate", "enddate",  "status",     "statusname"};

// A plan's state by name, as the lists show it beside its code.
std::string PlanStatusName(const std::string& status)
{
    // A status other than these three gets an empty name rather than an error.
    return plat::Utf8ToGbk(status == "0" ? "正常" : status == "1" ? "暂停" : status == "2" ? "终止" : "");
}

// The counter's business codes of subscription and purchase, by the order's trdid.
std::string BusinessCode(const std::string& trdid)
{
    // Any other trdid gives an empty text, which Place takes as the sign to refuse. TodaysOrders
    // maps the code back with a two-way choice, so a third code here needs a change there as well.
    if (trdid == "240020")
        return "020";
    if (trdid == "240022")
        return "022";
    return {};
}

// The rows of a fund list whose "ofcode" is code, under the list's columns.
CPeerAnswerTable RowsOfCode(const std::string& list, const std::string& code)
{
    const CPeerAnswerTable all(list);
    // Starting from the list's own columns gives a reader the same table shape even when no row
    // matches. The loop does not stop at the first match, so a code listed twice yields two rows.
    CPeerAnswerTable rows(kFundInfo, all.Columns());
    for (std::size_t row = 0; row < all.RowCount(); ++row) {
        if (all.Get(row, "ofcode") != code)
            continue;
        const std::size_t added = rows.AddRow();
        for (const std::string& column : all.Columns())
            (void)rows.Set(added, column, all.Get(row, column));
    }
    return rows;
}

// The currency of a fund: its information's "moneytype", else the account's holding's, else
// renminbi.
std::string FundMoneytype(const std::map<std::string, std::string>& answers, const CPeerAnswerTable& info,
                          const std::string& code)
{
    // The order matters: Place passes the fund's information and normally ends here, while
    // FixtureHeld passes an empty table and so depends on the holding below.
    if (info.RowCount() > 0 && !info.Get(0, "moneytype").empty())
        return info.Get(0, "moneytype");
    if (const auto shares = answers.find("410809"); shares != answers.end()) {
        const CPeerAnswerTable held(shares->second);
        if (const std::size_t row = held.Find("ofcode", code); row != CPeerAnswerTable::npos)
            return book_cells::MoneytypeOf(held, row);
    }
    // The same default as SFundMoney's, so a fund with neither source falls under currency "0".
    return "0";
}

// Whether an order of a fixture's list is open: neither cancelled (as listed or since), nor
// confirmed, nor void.
bool IsOpenFixtureFundOrder(const std::string& status, const std::string& sno,
                            const std::vector<std::string>& cancelled)
{
    // Both tests are needed: a fixture order cancelled during the run keeps its old status in the
    // fixture text, and only the list of cancelled "sno" values tells that it is closed.
    return status != kCancelledStatus && status != kConfirmedStatus && status != kVoidStatus &&
           std::find(cancelled.begin(), cancelled.end(), sno) == cancelled.end();
}

// Whether a row of a fixture's fund list is the account's: one naming it or no fund account
// (every row for an empty account, one the common funds answer serves).
bool IsAccountsFundRow(const CPeerAnswerTable& table, std::size_t row, const std::string& account)
{
    const std::string fundid = table.Get(row, "fundid");
    return account.empty() || fundid.empty() || fundid == account;
}

// The account's rows of a fixture's fund list.
CPeerAnswerTable AccountsFundRows(CPeerAnswerTable table, const std::string& account)
{
    // The table is taken by value, so dropping rows here leaves the fixture's own text whole for
    // the other accounts.
    table.KeepRows([&](std::size_t row) { return IsAccountsFundRow(table, row, account); });
    return table;
}

}  // namespace

// Writes *answer only when it returns true and *refusal only when it returns false. The two
// callers in this file pass an empty tacode, which skips the company step, so for them a fund is
// known by its own answer or by a row of the common list.
bool COtcFundOrders::FundInfo(const std::map<std::string, std::string>& answers, const std::string& tacode,
                              const std::string& code, std::string* answer, std::string* refusal)
{
    // A company the demo lists funds of answers from its list alone, with no row for a fund
    // of another company.
    if (const auto company = answers.find(std::string(kFundInfo) + "@" + tacode);
        !tacode.empty() && company != answers.end()) {
        *answer = RowsOfCode(company->second, code).Text();
        // True even when no row matched: for a listed company an unknown fund is an empty table,
        // not a refusal.
        return true;
    }
    if (const auto own = answers.find(std::string(kFundInfo) + "@" + code); own != answers.end()) {
        *answer = own->second;
        return true;
    }
    if (const auto list = answers.find(kFundInfo); list != answers.end()) {
        // RowsOfCode returns a table in either case, so the row count is what tells a known fund
        // from an unknown one here.
        const CPeerAnswerTable one = RowsOfCode(list->second, code);
        if (one.RowCount() > 0) {
            *answer = one.Text();
            return true;
        }
    }
    *refusal = "基金代码" + code + "不存在";
    return false;
}

// Checks run from fund to business code to amount to funds, and the first that fails sets the
// refusal. The number is drawn after them all, so a refused order uses none up. money may be null
// here, unlike in CancelOrder.
bool COtcFundOrders::Place(const std::map<std::string, std::string>& answers, const std::string& requestText,
                           std::int32_t date, std::int32_t time, const AvailableFunds& available, std::string* answer,
                           std::string* refusal, SFundMoney* money, CFundOrderSerial* serial)
{
    // Not const because operator[] is used on it: a field the request left out reads as an empty
    // text, and a missing trdid, for example, then ends in the refusal of the business code.
    std::map<std::string, std::string> row = TableRow(requestText);
    std::string info;
    if (!FundInfo(answers, {}, row["ofcode"], &info, refusal))
        return false;
    const std::string business = BusinessCode(row["trdid"]);
    if (business.empty()) {
        *refusal = "业务类别" + row["trdid"] + "无效";
        return false;
    }
    const std::int64_t cents = book_cells::Cents(row["orderamt"]);
    if (cents <= 0) {
        *refusal = "委托金额无效";
        return false;
    }
    const CPeerAnswerTable fund(info);
    const std::string moneytype = FundMoneytype(answers, fund, row["ofcode"]);
    // An empty function means that no limit applies; calling it would throw. An order for exactly
    // the available amount passes: with 10000 cents available, 10000 is taken and 10001 refused.
    if (available && cents > available(moneytype)) {
        *refusal = "可用资金不足";
        return false;
    }
    SFundOrder order;
    if (serial != nullptr) {
        order.number = serial->Next();
    } else {
        // Zero marks a counter not yet started. The first order without a serial sets it from the
        // fixtures, and later ones count on from there without reading them again. Numbers drawn
        // from a serial do not advance it, so a caller should keep to one of the two ways.
        if (m_next == 0)
            m_next = CFundOrderSerial::FirstPast(answers);
        order.number = m_next++;
    }
    order.date = date;
    order.time = time;
    order.fundid = row["fundid"];
    // Company and name come from the fund's information, not from the request, so the lists show
    // what the fixtures say of the fund.
    order.tacode = fund.Get(0, "tacode");
    order.code = row["ofcode"];
    order.name = fund.Get(0, "ofname");
    order.businessCode = business;
    // Amount and currency are kept with the order so that its cancel can hand back exactly what
    // was reported for holding here.
    order.cents = cents;
    order.moneytype = moneytype;
    m_orders.push_back(order);
    if (money != nullptr)
        *money = {moneytype, cents};
    *answer = "FUN=410801&TBL_OUT=sno;" + std::to_string(order.number) + ";";
    return true;
}

// The table is a by-value copy, so the cancelled status shows in the returned text only. Rows are
// matched by "sno" alone, which is why the callers keep one list of cancelled numbers for each
// fixture list.
std::string COtcFundOrders::WithCancelled(CPeerAnswerTable table, const std::vector<std::string>& cancelled) const
{
    for (std::size_t row = 0; row < table.RowCount(); ++row)
        if (std::find(cancelled.begin(), cancelled.end(), table.Get(row, "sno")) != cancelled.end())
            (void)table.Set(row, "status", kCancelledStatus);
    return table.Text();
}

std::string COtcFundOrders::TodaysOrders(const std::string& fixture, const std::string& account) const
{
    // account narrows the fixture's rows only; the orders accepted by this object are appended
    // whole, whatever their "fundid".
    CPeerAnswerTable table =
        fixture.empty()
            ? CPeerAnswerTable("410815", {"orderdate", "opertime", "ordersno", "tacode", "taname", "ofcode", "ofname",
                                          "businesscode", "orderamt", "orderqty", "status", "poststr"})
            : AccountsFundRows(CPeerAnswerTable(fixture), account);
    for (const SFundOrder& order : m_orders) {
        // One number fills "ordersno", "poststr" and "sno". The last is the one a later cancel
        // names, and CancelOrder compares it with the number as text.
        const std::size_t row = table.AddRow();
        (void)table.Set(row, "orderdate", std::to_string(order.date));
        (void)table.Set(row, "opertime", book_cells::TimeText(order.time));
        (void)table.Set(row, "ordersno", std::to_string(order.number));
        (void)table.Set(row, "tacode", order.tacode);
        (void)table.Set(row, "ofcode", order.code);
        (void)table.Set(row, "ofname", order.name);
        (void)table.Set(row, "businesscode", order.businessCode);
        (void)table.Set(row, "orderamt", book_cells::MoneyText(order.cents));
        (void)table.Set(row, "orderqty", "0.00");
        (void)table.Set(row, "status", order.cancelled ? kCancelledStatus : "0");
        (void)table.Set(row, "poststr", std::to_string(order.number));
        (void)table.Set(row, "sno", std::to_string(order.number));
        (void)table.Set(row, "fundid", order.fundid);
        (void)table.Set(row, "trdid", order.businessCode == "020" ? "240020" : "240022");
        (void)table.Set(row, "trdname", plat::Utf8ToGbk(order.businessCode == "020" ? "认购" : "申购"));
    }
    // Own orders already carry their state from their flag; this step is for the fixture's rows,
    // whose cancels are known only by number.
    return WithCancelled(std::move(table), m_cancelledToday);
}

std::string COtcFundOrders::CoolingOffOrders(const std::string& fixture, const std::string& account) const
{
    // Accepted orders are not added here, since Place creates orders of today's list only. Without
    // a fixture the answer is a table of two columns and no rows.
    return fixture.empty() ? std::string("FUN=410863&TBL_OUT=sno,status;")
                           : WithCancelled(AccountsFundRows(CPeerAnswerTable(fixture), account), m_cancelledCoolingOff);
}

// answer, refusal and money must all point to something. money is reset as soon as the number is
// known to be present, so after a later refusal it reads zero cents and a caller that applies it
// frees nothing.
bool COtcFundOrders::CancelOrder(const std::map<std::string, std::string>& answers, const std::string& requestText,
                                 std::string* answer, std::string* refusal, SFundMoney* money,
                                 const std::string& account)
{
    const std::string function = FunctionOf(requestText);
    const std::string sno = TableValue(requestText, "sno");
    if (sno.empty()) {
        *refusal = "委托编号不能为空";
        return false;
    }
    const auto cancelledText = [&] { *refusal = "委托" + sno + "已撤单，不能再撤"; };
    *money = {};
    // The function number picks both the fixture list and the list of cancelled numbers, so the
    // same "sno" in 410815 and 410863 stands for two separate orders.
    const bool coolingOff = function == "410862";
    const auto own = std::find_if(m_orders.begin(), m_orders.end(),
                                  [&](const SFundOrder& order) { return std::to_string(order.number) == sno; });
    // Own orders are tried first, and only for a cancel of today's orders; a 410862 that names an
    // own order's number is looked up in the cooling-off fixture instead.
    if (!coolingOff && own != m_orders.end()) {
        if (own->cancelled) {
            cancelledText();
            return false;
        }
        // The flag makes the release happen once: for an order of 50000 cents the first cancel
        // reports 50000 to free, and a second one is refused above with zero.
        own->cancelled = true;
        *money = {own->moneytype, own->cents};
    } else {
        // An order of the fixture's list, by its listed state: open unless cancelled, confirmed
        // or void. Its hold is FixtureHeld's, which no longer counts it once cancelled.
        const auto list = answers.find(coolingOff ? "410863" : "410815");
        // Without the list the table is built from an empty text, so the number is not found and
        // the request ends in the refusal for an unknown order.
        const CPeerAnswerTable table(list != answers.end() ? list->second : std::string());
        const std::size_t row = table.Find("sno", sno);
        std::vector<std::string>& cancelled = coolingOff ? m_cancelledCoolingOff : m_cancelledToday;
        // Another account's order is none of this account's.
        if (row == CPeerAnswerTable::npos || !IsAccountsFundRow(table, row, account)) {
            *refusal = "没有委托" + sno;
            return false;
        }
        const std::string status = table.Get(row, "status");
        // The listed status covers orders the fixture already shows as cancelled, the search those
        // cancelled during the run; both get the same refusal.
        if (status == kCancelledStatus || std::find(cancelled.begin(), cancelled.end(), sno) != cancelled.end()) {
            cancelledText();
            return false;
        }
        if (status == kConfirmedStatus) {
            *refusal = "委托" + sno + "已确认，不能撤单";
            return false;
        }
        if (status == kVoidStatus) {
            *refusal = "委托" + sno + "是废单，不能撤单";
            return false;
        }
        // Recording the number is the whole cancel of a fixture order: the lists, FixtureHeld and,
        // for today's orders, Shares consult it at their next call. *money stays at zero, as the
        // book was never told to hold this amount.
        cancelled.push_back(sno);
    }
    *answer = "FUN=" + function + "&TBL_OUT=sno;" + sno + ";";
    return true;
}

// Pass the fixture's original text, not an earlier result: the open orders are applied from
// scratch on each call, so a text already adjusted would have its shares moved twice.
std::string COtcFundOrders::Shares(const std::map<std::string, std::string>& answers, const std::string& account,
                                   const std::string& fixture) const
{
    CPeerAnswerTable shares(fixture.empty() ? std::string("FUN=410809&TBL_OUT=ofcode,ofbal,ofavl,oftrdfrz;") : fixture);
    const auto list = answers.find("410815");
    if (list == answers.end())
        return shares.Text();
    const CPeerAnswerTable orders(list->second);
    for (std::size_t row = 0; row < orders.RowCount(); ++row) {
        const std::string business = orders.Get(row, "businesscode");
        if ((business != "024" && business != "036") || !IsAccountsFundRow(orders, row, account) ||
            !IsOpenFixtureFundOrder(orders.Get(row, "status"), orders.Get(row, "sno"), m_cancelledToday))
            continue;
        const std::size_t held = shares.Find("ofcode", orders.Get(row, "ofcode"));
        // A fund without a holding row has no shares to move, so its order is passed over rather
        // than given a new row.
        if (held == CPeerAnswerTable::npos)
            continue;
        const std::int64_t available = book_cells::Cents(shares.Get(held, "ofavl"));
        // Capped so that an order cannot take more than is left. Orders apply one after another:
        // with 100.00 available and two orders of 60.00, the first moves 60.00 and the second
        // 40.00, leaving 0.00 available and 100.00 more frozen. Share counts use the money helpers
        // because they too have two decimals.
        const std::int64_t taken = std::min(available, book_cells::Cents(orders.Get(row, "orderqty")));
        (void)shares.Set(held, "ofavl", book_cells::MoneyText(available - taken));
        (void)shares.Set(held, "oftrdfrz",
                         book_cells::MoneyText(book_cells::Cents(shares.Get(held, "oftrdfrz")) + taken));
    }
    return shares.Text();
}

// Counts fixture orders only; the hold of an order accepted by Place was reported through its
// money parameter, and adding it here would count it twice.
std::int64_t COtcFundOrders::FixtureHeld(const std::map<std::string, std::string>& answers, const std::string& account,
                                         const std::string& moneytype) const
{
    std::int64_t held = 0;
    // Both lists add to one sum. Open purchases of 100000 cents today and 50000 in cooling-off
    // give 150000, and 50000 once the first is cancelled.
    for (const bool coolingOff : {false, true}) {
        const auto list = answers.find(coolingOff ? "410863" : "410815");
        if (list == answers.end())
            continue;
        const CPeerAnswerTable table(list->second);
        const std::vector<std::string>& cancelled = coolingOff ? m_cancelledCoolingOff : m_cancelledToday;
        for (std::size_t row = 0; row < table.RowCount(); ++row) {
            const std::string status = table.Get(row, "status");
            const std::string business = table.Get(row, "businesscode");
            // The cooling-off orders are purchases; today's orders by their business code.
            const bool purchase = coolingOff || business == "020" || business == "022";
            if (!purchase || !IsAccountsFundRow(table, row, account) ||
                !IsOpenFixtureFundOrder(status, table.Get(row, "sno"), cancelled))
                continue;
            // The empty table stands in for the fund's information, so the currency comes from the
            // row of the 410809 answer with this fund code, or is "0" when there is none.
            if (FundMoneytype(answers, CPeerAnswerTable(std::string()), table.Get(row, "ofcode")) == moneytype)
                held += book_cells::Cents(table.Get(row, "orderamt"));
        }
    }
    return held;
}

bool COtcFundOrders::AddPlan(const std::map<std::string, std::string>& answers, const std::string& requestText,
                             std::int32_t date, std::string* answer, std::string* refusal, CFundPlanSerial* serial)
{
    std::map<std::string, std::string> row = TableRow(requestText);
    std::string info;
    if (!FundInfo(answers, {}, row["ofcode"], &info, refusal))
        return false;
    // Written as a negated comparison so that NaN is refused too. Text that is not a number reads
    // as 0 from atof and fails the same test.
    if (!(std::atof(row["orderamt"].c_str()) > 0.0)) {
        *refusal = "每期投资金额无效";
        return false;
    }
    const CPeerAnswerTable fund(info);
    std::map<std::string, std::string> plan;
    for (const char* column :
         {"agentid", "fundid", "ofcode", "trdid", "orderamt", "actionmode", "sendday", "begindate", "enddate"})
        plan[column] = row[column];
    // Unlike Place, the company named in the request wins, and the fund's information only fills
    // the gap.
    plan["tacode"] = row["tacode"].empty() ? fund.Get(0, "tacode") : row["tacode"];
    plan["orderdate"] = std::to_string(date);
    // Drawn after the checks, so a refused plan leaves no hole in the numbering.
    plan["sno"] = std::to_string(serial != nullptr ? serial->Next() : m_nextPlan++);
    plan["dealflag"] = "0";
    plan["status"] = "0";
    m_plans.push_back(plan);
    *answer = "FUN=410847&TBL_OUT=sno;" + plan["sno"] + ";";
    return true;
}

// Gives the plans before any cancel is applied; both callers have to test m_cancelledPlans
// themselves. As in TodaysOrders, account narrows the fixture's rows and not the plans applied
// for.
CPeerAnswerTable COtcFundOrders::AllPlans(const std::map<std::string, std::string>& answers, std::int32_t date,
                                          const std::string& account) const
{
    const auto fixture = answers.find(kPlans);
    std::string text = fixture != answers.end() ? fixture->second : std::string();
    // The search resumes where the date was just put in, and digits cannot form the mark again, so
    // the loop ends. 7 is the length of "{today}"; with date 20250102 the mark becomes "20250102".
    for (std::size_t at = text.find("{today}"); at != std::string::npos; at = text.find("{today}", at))
        text.replace(at, 7, std::to_string(date));
    CPeerAnswerTable table =
        text.empty() ? CPeerAnswerTable(kPlans, kPlanColumns) : AccountsFundRows(CPeerAnswerTable(text), account);
    for (const auto& plan : m_plans) {
        const std::size_t row = table.AddRow();
        for (const auto& [column, value] : plan)
            (void)table.Set(row, column, value);
    }
    return table;
}

bool COtcFundOrders::CancelPlan(const std::map<std::string, std::string>& answers, const std::string& requestText,
                                std::string* answer, std::string* refusal, const std::string& account)
{
    const std::string sno = TableValue(requestText, "sno");
    // The date 0 does no harm here, since this table is only searched by "sno" and then dropped.
    const CPeerAnswerTable plans = AllPlans(answers, 0, account);
    // A plan cancelled before is still in the table, so it has to be looked for separately. An
    // empty, an unknown and an already cancelled number share one refusal.
    if (sno.empty() || plans.Find("sno", sno) == CPeerAnswerTable::npos ||
        std::find(m_cancelledPlans.begin(), m_cancelledPlans.end(), sno) != m_cancelledPlans.end()) {
        *refusal = "定投协议" + sno + "不存在";
        return false;
    }
    m_cancelledPlans.push_back(sno);
    *answer = "FUN=410848&TBL_OUT=sno;" + sno + ";";
    return true;
}

// The request's two dates bound the day a plan was applied for ("orderdate"), not the plan's own
// "begindate" and "enddate". Both bounds are inclusive and an empty one is open: from 20250101 to
// 20250131, a plan of 20250131 is listed and one of 20250201 is not.
std::string COtcFundOrders::Plans(const std::map<std::string, std::string>& answers, const std::string& requestText,
                                  std::int32_t date, const std::string& account) const
{
    const CPeerAnswerTable all = AllPlans(answers, date, account);
    CPeerAnswerTable listed(kPlans, all.Columns());
    const std::string begin = TableValue(requestText, "begindate");
    const std::string end = TableValue(requestText, "enddate");
    for (std::size_t row = 0; row < all.RowCount(); ++row) {
        // Hides the parameter of the same name, which has done its work in AllPlans by now.
        const std::string date = all.Get(row, "orderdate");
        const std::string sno = all.Get(row, "sno");
        // Dates of eight digits compare as texts.
        if ((!begin.empty() && date < begin) || (!end.empty() && date > end) ||
            std::find(m_cancelledPlans.begin(), m_cancelledPlans.end(), sno) != m_cancelledPlans.end())
            continue;
        // The row is copied first and "statusname" set last, so the name follows from the status
        // code even where the fixture's text gives another.
        const std::size_t added = listed.AddRow();
        for (const std::string& column : all.Columns())
            (void)listed.Set(added, column, all.Get(row, column));
        (void)listed.Set(added, "statusname", PlanStatusName(all.Get(row, "status")));
    }
    return listed.Text();
}

}  // namespace peers::trading
