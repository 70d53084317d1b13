/*
 * Answers an account's requests in two forms. Text requests are matched by function number against
 * a fixed table, and the chosen row's handler lets the account's book do the work, then wraps the
 * result as answer text or a refusal. Quote requests are binary and get a fixed-size record filled
 * at set offsets. A book is made when its account is first used and kept between calls, so an
 * order placed by one request shows in later lists. Order scripts stand apart: neither form
 * consults them, so the caller asks for the next arrival itself before passing an order on.
 */
#include "peers/TradingServer/TradingPeerCounter.h"

#include "peers/TradingServer/NewIssueOrders.h"
#include "peers/TradingServer/TradingPeerServices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace peers::trading {
namespace {

// Byte offsets and sizes within the quote record. Five levels of 8 bytes put the asks at 61 to 100
// and the bids at 101 to 140, which is the last byte of the 141.
constexpr std::size_t kQuoteCode = 4;
constexpr std::size_t kQuoteCodeBytes = 21;
constexpr std::size_t kRequestCodeBytes = 13;
constexpr std::size_t kPreviousClose = 25;
constexpr std::size_t kSecondPrice = 29;
constexpr std::size_t kLastPrice = 41;
constexpr std::size_t kAsks = 61;
constexpr std::size_t kBids = 101;
constexpr std::size_t kLevelBytes = 8;
// Stands in for the volume of a level that has a price but no volume of its own.
constexpr float kFixtureVolume = 1000;

// Writes the float's bits lowest byte first whatever the host's byte order: 1.0f is 0x3F800000 and
// goes out as 00 00 80 3F. The caller must leave four bytes of room at the offset.
void PutFloat(Bytes& out, std::size_t offset, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i)
        out[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// Stops at five levels, because a sixth ask would land at 61 + 5 * 8 = 101, on the first bid.
// Levels without a price are not written and keep the record's zeros.
void PutLevels(Bytes& out, std::size_t offset, const std::vector<float>& prices, const std::vector<float>& volumes)
{
    for (std::size_t level = 0; level < prices.size() && level < 5; ++level) {
        PutFloat(out, offset + level * kLevelBytes, prices[level]);
        PutFloat(out, offset + level * kLevelBytes + 4, level < volumes.size() ? volumes[level] : kFixtureVolume);
    }
}

// The rows' handlers: each reads the request and answers from the account's book.

SCounterAnswer PlaceOrder(SCounterCall& call)
{
    // The map is a local copy, so its cells can be moved out. A column the request lacks reads as
    // an empty string, which makes a missing qty 0.
    std::map<std::string, std::string> row = TableRow(call.requestText);
    SOrderRequest order;
    order.market = std::move(row["market"]);
    order.secuid = std::move(row["secuid"]);
    order.fundid = std::move(row["fundid"]);
    order.code = std::move(row["stkcode"]);
    order.bsflag = std::move(row["bsflag"]);
    order.price = std::move(row["price"]);
    order.quantity = std::atoll(row["qty"].c_str());
    // Decided here because the book is handed only the order and the context, not the request
    // text.
    order.subscription = IsNewIssueSubscription(call.context.answers, call.requestText);
    std::string refusal;
    const std::optional<int> number = call.book.Place(order, call.context, &refusal);
    if (!number)
        return {{}, refusal};
    // The serial is the contract number: the cancel names the order by it too.
    const std::string serial = std::to_string(*number);
    // The function is echoed rather than fixed because two rows share this handler. Order 7 under
    // 410411 answers "FUN=410411&TBL_OUT=ordersno,orderid,ordergroup;7,7,0;".
    return {"FUN=" + call.function + "&TBL_OUT=ordersno,orderid,ordergroup;" + serial + "," + serial + ",0;", {}};
}

SCounterAnswer CancelOrder(SCounterCall& call)
{
    const std::string number = TableValue(call.requestText, "ordersno");
    std::string refusal;
    if (!call.book.Cancel(number, call.context, &refusal))
        return {{}, refusal};
    return {"FUN=410413&TBL_OUT=ordersno;" + number + ";", {}};
}

// Serves two functions, so the function number goes along for the book to tell them apart.
SCounterAnswer Funds(SCounterCall& call)
{
    return {call.book.Funds(call.function, call.context), {}};
}

SCounterAnswer Holdings(SCounterCall& call)
{
    return {call.book.Holdings(call.function, call.context), {}};
}

SCounterAnswer TodaysOrders(SCounterCall& call)
{
    return {call.book.TodaysOrders(call.context), {}};
}

SCounterAnswer Trades(SCounterCall& call)
{
    return {call.book.Trades(call.context), {}};
}

SCounterAnswer FundFlows(SCounterCall& call)
{
    return {call.book.FundFlows(call.context), {}};
}

SCounterAnswer TradeSummary(SCounterCall& call)
{
    return {call.book.TradeSummary(call.context), {}};
}

SCounterAnswer MaxQuantity(SCounterCall& call)
{
    return {call.book.MaxQuantity(call.function, TableValue(call.requestText, "stkcode"),
                                  TableValue(call.requestText, "bsflag"), TableValue(call.requestText, "price"),
                                  call.context),
            {}};
}

// A winning lot's payment number (411548): the counter takes 1 to 99 and refuses every other
// number with its reason, as the window leaves the range to it.
SCounterAnswer SetPaymentOrder(SCounterCall& call)
{
    const std::string number = TableValue(call.requestText, "clearsno");
    // Two digits at most bound the value at 99, which leaves only "0" and "00" for the next test
    // to refuse. "100" fails by length and "-1" by its sign; "05" passes and is echoed as written.
    const bool digits = !number.empty() && number.size() <= 2 &&
                        std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || std::atoi(number.c_str()) < 1)
        return {{}, "缴款顺序" + number + "超出有效范围1到99"};
    return {"FUN=411548&TBL_OUT=stkcode,clearsno;" + TableValue(call.requestText, "stkcode") + "," + number + ";", {}};
}

// The OTC funds: one fund's information, its orders and today's fund orders.
bool AsksOneFund(const std::string& requestText)
{
    // Without a fund code the row does not apply, and as no other row has 410810, such a request
    // gets no answer from the counter.
    return !TableValue(requestText, "ofcode").empty();
}

SCounterAnswer OtcFundInfo(SCounterCall& call)
{
    SCounterAnswer answer;
    (void)COtcFundOrders::FundInfo(call.context.answers, TableValue(call.requestText, "tacode"),
                                   TableValue(call.requestText, "ofcode"), &answer.text, &answer.refusal);
    return answer;
}

SCounterAnswer PlaceOtcFundOrder(SCounterCall& call)
{
    SCounterAnswer answer;
    (void)call.book.PlaceFundPurchase(call.requestText, call.context, &answer.text, &answer.refusal);
    return answer;
}

SCounterAnswer TodaysOtcFundOrders(SCounterCall& call)
{
    // A missing fixture is passed on as an empty string, not treated as an error.
    const auto fixture = call.context.answers.find("410815");
    return {call.book.OtcFunds().TodaysOrders(fixture != call.context.answers.end() ? fixture->second : std::string(),
                                              call.book.FixtureFundAccount(call.context)),
            {}};
}

SCounterAnswer FundShares(SCounterCall& call)
{
    return {call.book.FundShares(call.context), {}};
}

SCounterAnswer CoolingOffOrders(SCounterCall& call)
{
    const auto fixture = call.context.answers.find("410863");
    return {
        call.book.OtcFunds().CoolingOffOrders(fixture != call.context.answers.end() ? fixture->second : std::string(),
                                              call.book.FixtureFundAccount(call.context)),
        {}};
}

// The cancels of fund orders and the periodic purchase plans.
SCounterAnswer CancelOtcFundOrder(SCounterCall& call)
{
    SCounterAnswer answer;
    (void)call.book.CancelFundOrder(call.requestText, call.context, &answer.text, &answer.refusal);
    return answer;
}

SCounterAnswer AddFundPlan(SCounterCall& call)
{
    SCounterAnswer answer;
    (void)call.book.OtcFunds().AddPlan(call.context.answers, call.requestText, call.context.date, &answer.text,
                                       &answer.refusal, call.context.planSerial);
    return answer;
}

SCounterAnswer CancelFundPlan(SCounterCall& call)
{
    SCounterAnswer answer;
    (void)call.book.OtcFunds().CancelPlan(call.context.answers, call.requestText, &answer.text, &answer.refusal,
                                          call.book.FixtureFundAccount(call.context));
    return answer;
}

SCounterAnswer FundPlans(SCounterCall& call)
{
    return {call.book.OtcFunds().Plans(call.context.answers, call.requestText, call.context.date,
                                       call.book.FixtureFundAccount(call.context)),
            {}};
}

// The counter's functions; the first row whose function matches and that applies answers.
// clang-format off
const SCounterRow kCounterRows[] = {
    {"410411", nullptr, PlaceOrder},    // orders
    {"410611", nullptr, PlaceOrder},    // orders of the markets 410614 serves
    {"410413", nullptr, CancelOrder},   // cancels
    {"410502", nullptr, Funds},
    {"410529", nullptr, Funds},         // maximum draw
    {"410503", nullptr, Holdings},
    {"410504", nullptr, Holdings},      // positions
    {"410510", nullptr, TodaysOrders},
    {"410512", nullptr, Trades},
    {"410523", nullptr, FundFlows},     // today's fund flows
    {"410516", nullptr, TradeSummary},
    {"410410", nullptr, MaxQuantity},
    {"410614", nullptr, MaxQuantity},
    {"411548", nullptr, SetPaymentOrder}, // payment numbers of winning lots
    {"410810", AsksOneFund, OtcFundInfo},   // one OTC fund
    {"410801", nullptr, PlaceOtcFundOrder},
    {"410815", nullptr, TodaysOtcFundOrders},
    {"410809", nullptr, FundShares},          // the shares the fixture's open orders hold
    {"410863", nullptr, CoolingOffOrders},
    {"410804", nullptr, CancelOtcFundOrder},
    {"410862", nullptr, CancelOtcFundOrder},  // cooling-off orders
    {"410847", nullptr, AddFundPlan},
    {"410848", nullptr, CancelFundPlan},
    {"410849", nullptr, FundPlans},
};
// clang-format on

}  // namespace

std::string QuoteCode(const Bytes& request)
{
    // A request without the full four-byte tag has no code, and the subtraction below would wrap
    // around.
    if (request.size() < 4)
        return {};
    // Reads no further than the request or the 13-byte field, whichever ends first: a 10-byte
    // request offers 6 bytes. The code ends at its first zero byte, or fills the field with none.
    const std::size_t codeBytes = std::min(request.size() - 4, kRequestCodeBytes);
    const auto* code = reinterpret_cast<const char*>(request.data()) + 4;
    return std::string(code, ::strnlen(code, codeBytes));
}

Bytes QuoteAnswer(const Bytes& request, const SPeerQuote* quote)
{
    // Starting from zeros means that whatever is not written below, such as absent prices, reads
    // as zero.
    Bytes answer(kQuoteAnswerBytes, 0);
    if (request.size() < 4)
        return answer;
    std::memcpy(answer.data(), request.data(), 4);
    const std::string code = QuoteCode(request);
    // Copies at most 20 of the field's 21 bytes, so a zero always ends the code.
    std::memcpy(answer.data() + kQuoteCode, code.data(), std::min(code.size(), kQuoteCodeBytes - 1));
    if (quote == nullptr)
        return answer;
    PutFloat(answer, kPreviousClose, quote->previousClose);
    PutFloat(answer, kLastPrice, quote->lastPrice);
    PutFloat(answer, kSecondPrice, quote->secondPrice);
    PutLevels(answer, kAsks, quote->asks, quote->askVolumes);
    PutLevels(answer, kBids, quote->bids, quote->bidVolumes);
    return answer;
}

SOrderScript CPaperCounter::NextArrival()
{
    // Counting before the lookup makes the first order arrival 1, as ScriptOrder numbers them.
    // Each call uses up an arrival, so call it once per order.
    const auto script = m_scripts.find(++m_arrivals);
    return script != m_scripts.end() ? script->second : SOrderScript{};
}

bool CPaperCounter::Answers(const std::string& function)
{
    // Compares the function only, not the row's condition, so a true here does not promise that
    // Answer returns something.
    return std::any_of(std::begin(kCounterRows), std::end(kCounterRows),
                       [&](const SCounterRow& row) { return function == row.function; });
}

std::optional<SCounterAnswer> CPaperCounter::Answer(const std::string& account, const std::string& requestText,
                                                    const SBookContext& context)
{
    const std::string function = FunctionOf(requestText);
    // The first fitting row wins, so a conditional row must stand before an unconditional one of
    // the same function.
    for (const SCounterRow& row : kCounterRows) {
        if (function != row.function || (row.applies != nullptr && !row.applies(requestText)))
            continue;
        // The book is looked up only after a row fits, so an unknown function creates none. The
        // call holds references, good only while the handler runs.
        SCounterCall call{Book(account), function, requestText, context};
        return row.answer(call);
    }
    return std::nullopt;
}

Bytes CPaperCounter::Quote(const std::string& account, const Bytes& request, const SBookContext& context)
{
    const std::optional<SPeerQuote> quote = Book(account).Quote(QuoteCode(request), context);
    return QuoteAnswer(request, quote ? &*quote : nullptr);
}

CDemoBook& CPaperCounter::Book(const std::string& account)
{
    // Builds the book only if the account has none. Map entries stay in place as others are added,
    // so the returned reference remains valid.
    return m_books.try_emplace(account, account).first->second;
}

std::size_t CPaperCounter::OrderCount() const
{
    std::size_t count = 0;
    for (const auto& [account, book] : m_books)
        count += book.OrderCount();
    return count;
}

}  // namespace peers::trading
