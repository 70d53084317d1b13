// The demo counter through the channel, as the program meets it: the central plug-in logged in
// with the demo account, its trading screen with the order and trade notices, and each row of
// the table an order or a cancel sent as the order windows send them, followed by the funds,
// the holding and both maximum quantities the counter answers after it. At the end the trading
// screen's trade poll turns the last fill into the deal notice; the session's first fill is
// announced on the notice the day's earlier trade still holds.
#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Notices/CMessageWnd.h"
#include "Business/Corvana/Notices/CNoticePopups.h"
#include "Business/Corvana/Notices/INoticeWindow.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/TradeView/CTradeNotices.h"
#include "Business/Corvana/TradeView/CTradeView.h"
#include "Business/Corvana/TradeView/TradeViewTestDoubles.h"
#include "Business/Sablet/EndToEnd/FundsAnswer.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Records/SSystemStatusInfo.h"
#include "Common/Request/CTextTable.h"
#include "Platform/GbkCodec.h"
#include "Platform/Widgets/CDialog.h"
#include "peers/TradingServer/CTradingServerPeer.h"
#include "support/FakeClockScope.h"
#include "support/ScriptedPresenter.h"
#include "support/Waits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace central_test;

namespace {

constexpr const char* kOrderColumns = "FUN=410411&TBL_IN=market,secuid,fundid,stkcode,bsflag,price,qty,ordergroup;";

struct SCounterStep {
    const char* name;
    std::string request;
    const char* refusal;  // empty: accepted
    const char* funds;    // available funds after the step
    const char* balance;  // of 600000
    const char* available;
    const char* maxBuy;  // at 10.54
    const char* maxSell;
    const char* lastStatus;  // of the last of today's orders
};

std::string Order(const char* bsflag, const char* price, const char* quantity)
{
    return std::string(kOrderColumns) + "1,A100200300,100200300,600000," + bsflag + "," + price + "," + quantity +
           ",0;";
}

// The demo account has 185,320.50 available and 5,000 shares of 600000; the book asks 10.53,
// 10.54, ... and bids 10.52, 10.51, ..., 1,000 shares a level.
const std::vector<SCounterStep> kSteps = {
    {"marketableBuyFillsAcrossTwoLevels", Order("0B", "10.54", "1500"), "", "169520.50", "6500", "6500", "16000",
     "6500", "8"},
    {"nonMarketableBuyRestsAndHoldsItsFunds", Order("0B", "10.50", "1000"), "", "159020.50", "6500", "6500", "15000",
     "6500", "2"},
    // The counter numbers its orders past the fixture's orders of the day (1001 to 1005).
    {"theRestingBuyIsCancelled", "FUN=410413&TBL_IN=orderdate,fundid,ordersno,bsflag;20260302,100200300,1007,0B;", "",
     "169520.50", "6500", "6500", "16000", "6500", "6"},
    {"aSellBeyondTheHoldingIsRefused", Order("0S", "10.52", "7000"), "可用股份不足", "169520.50", "6500", "6500",
     "16000", "6500", "6"},
    {"aSellFillsAtTheBids", Order("0S", "10.51", "1200"), "", "182142.50", "5300", "5300", "17200", "5300", "8"},
};

class DemoCounterAgainstThePeer : public CentralWithHost {
protected:
    void SetUp() override
    {
        CentralWithHost::SetUp();
        if (HasFatalFailure())
            return;
        peer = StartDemoPeer(Program(), {}, {}, kFakeClockDay);
        ASSERT_NE(peer, nullptr);
        frame = std::make_unique<tradeview_test::CStubFrame>();
        tradeView = new CTradeView(*object, {}, temp.File("win.ini"));
        object->SetTradeView(tradeView);
        ASSERT_NE(tradeView->Create(frame.get(), 0), 0);
        ASSERT_NE(LogInToPeer(*object, peer->Port(), tradeView->GetHwnd()), nullptr);
        // The downloads of the login: the dictionaries name the order directions.
        CStandInProgress progress;
        ASSERT_TRUE(object->PostLoginDownloads(&progress));
        progress.CloseWindow();
        ASSERT_EQ(object->Downloads().SystemStatus()->status, '0');
        ASSERT_TRUE(reply.CreateMessageWindow());
        reply.OnMessage(WM_KYVERN_EVENT, [this](WPARAM wParam, LPARAM) -> LRESULT {
            const auto* record = reinterpret_cast<const TradeEventRecord*>(wParam);
            if (record->requestId == pending) {
                code = record->functionCode;
                body.assign(record->data, record->data + record->dataLength);
                pending = 0;
            }
            return 0;
        });
    }
    void TearDown() override
    {
        reply.DestroyWindow();
        if (tradeView != nullptr)
            tradeView->Destroy();
        frame.reset();
        peer.reset();
        CentralWithHost::TearDown();
    }

    // Sends a request as a business window does; the answer's table, or the refusal's text in
    // *refusal.
    std::unique_ptr<CTextTable> Ask(const std::string& text, std::string* refusal = nullptr)
    {
        const std::vector<BYTE> request = MakeTextRequestBuffer(text);
        unsigned id = 0;
        body.clear();
        EXPECT_TRUE(object->Manager()->SendRequestDefault(&id, 2015, request.data(),
                                                          static_cast<unsigned>(request.size()), reply.GetSafeHwnd()));
        pending = id;
        EXPECT_TRUE(PumpUntilOrCap([&] { return pending == 0; })) << text;
        auto table = std::make_unique<CTextTable>();
        if (code == 2009) {
            if (refusal != nullptr && body.size() > 8)
                *refusal = plat::GbkToUtf8(reinterpret_cast<const char*>(body.data() + 8));
            return table;
        }
        std::string function;
        EXPECT_TRUE(object->Manager()->ParseAnswer(body.data(), &function, table.get(), FALSE)) << text;
        return table;
    }
    std::string First(const std::string& text, const char* column)
    {
        const auto table = Ask(text);
        const char* value = table->GetRowCount() > 1 ? table->GetValue(1, column) : nullptr;
        return value != nullptr ? value : "";
    }
    // The 600000 row of the holdings.
    std::string Holding(const char* column)
    {
        const auto table = Ask("FUN=410503&TBL_IN=market,secuid,stkcode,count,poststr;,,,100,;");
        for (int row = 1; row < table->GetRowCount(); ++row)
            if (std::string(table->GetValue(row, "stkcode")) == "600000")
                return table->GetValue(row, column);
        return "";
    }
    std::string MaxQuantity(const char* bsflag, const char* price)
    {
        return First(std::string("FUN=410410&TBL_IN=market,secuid,fundid,stkcode,bsflag,bankcode,price;1,A100200300,"
                                 "100200300,600000,") +
                         bsflag + ",," + price + ";",
                     "maxstkqty");
    }

    // Moves the clock on a few seconds at a time with a round trip to the counter after each step,
    // as a session's requests keep its channel from falling silent.
    void Wait(std::uint64_t ms)
    {
        constexpr std::uint64_t kStepMs = 5'000;
        for (std::uint64_t passed = 0; passed < ms; passed += kStepMs) {
            clock.Advance(std::min(kStepMs, ms - passed));
            (void)Ask("FUN=410502&TBL_IN=fundid,moneytype;100200300,0;");
        }
    }
    // The peer started again, its book of the day gone, with its clock at day and the file it
    // keeps its last stock order number in; the program logs in again as the investor does when
    // the connection is lost: the box that says so closed, the login dialog's OK.
    void StartAgain(std::pair<std::int32_t, std::int32_t> day, const std::string& orderSerialFile = {})
    {
        IKyvernHelper* again = nullptr;
        presenter.AnswerNextBox(IDOK);
        presenter.RunNextDialog([&](CDialog&) {
            again = LogInToPeer(*object, peer->Port(), tradeView->GetHwnd());
            return again != nullptr ? IDOK : IDCANCEL;
        });
        peer->Stop();
        peer = StartDemoPeer(Program(), {}, {}, day, {}, orderSerialFile);
        ASSERT_NE(peer, nullptr);
        ASSERT_TRUE(PumpUntilOrCap([&] { return again != nullptr && presenter.PendingAnswers() == 0; }));
    }
    [[nodiscard]] CMessageWnd* Deal() const
    {
        return dynamic_cast<CMessageWnd*>(object->Notices().Window(CNoticePopups::Kind::Notice));
    }

    FakeClockScope clock;
    ScriptedPresenter presenter;
    std::unique_ptr<peers::trading::CTradingServerPeer> peer;
    std::unique_ptr<tradeview_test::CStubFrame> frame;
    CTradeView* tradeView = nullptr;
    CWnd reply;
    unsigned pending = 0;
    WORD code = 0;
    std::vector<BYTE> body;
};

TEST_F(DemoCounterAgainstThePeer, EachOrderMovesFundsHoldingsAndMaximaAndEachFillIsAnnouncedOnce)
{
    for (const SCounterStep& step : kSteps) {
        SCOPED_TRACE(step.name);
        std::string refusal;
        (void)Ask(step.request, &refusal);
        EXPECT_EQ(refusal, step.refusal);
        EXPECT_EQ(First("FUN=410502&TBL_IN=fundid,moneytype;100200300,0;", "fundavl"), step.funds);
        EXPECT_EQ(Holding("stkbal"), step.balance);
        EXPECT_EQ(Holding("stkavl"), step.available);
        EXPECT_EQ(MaxQuantity("B", "10.54"), step.maxBuy);
        EXPECT_EQ(MaxQuantity("S", ""), step.maxSell);
        const auto orders = Ask("FUN=410510&TBL_IN=fundid,count,poststr;100200300,100,;");
        const int last = orders->GetRowCount() - 1;
        ASSERT_GE(last, 1);
        EXPECT_STREQ(orders->GetValue(last, "orderstatus"), step.lastStatus);
        EXPECT_STREQ(orders->GetValue(last, "stkname"), "浦发银行");
        EXPECT_STREQ(orders->GetValue(last, "orderdate"), "20260302") << "the peer clock's date";
    }

    // Every direction the book and the fixtures write has a name in the dictionaries.
    for (const char* flag : {"B",  "0B", "0S", "0a", "0b", "0c", "0d", "0e", "0q", "0f", "0g",
                             "0h", "0i", "0j", "0r", "0G", "0H", "0Y", "E",  "0E", "3m", "3n"})
        EXPECT_STRNE(object->Manager()->GetBsFlagName(flag), "") << flag;

    // The trading screen's trade poll finds the fills and announces each of them once: both
    // orders filled at two levels, four pop-ups, the last of them the sell's second fill.
    ASSERT_GT(object->OpenOrderQuantity(), 0);
    tradeView->Notices().OnTradePollTick();
    ASSERT_TRUE(PumpUntilOrCap([&] { return object->Notices().Window(CNoticePopups::Kind::Notice) != nullptr; }));
    auto* deal = dynamic_cast<CMessageWnd*>(object->Notices().Window(CNoticePopups::Kind::Notice));
    ASSERT_NE(deal, nullptr);
    EXPECT_EQ(deal->GetWindowText(), "成交回报");
    EXPECT_EQ(deal->Lines(),
              (std::vector<std::string>{"证券名称：600000 浦发银行", "买卖标识：卖出", "成交数量：200",
                                        "成交价格：10.51", "成交金额：2102.00", "成交时间：20260302 09:30:00"}));
    std::vector<std::string> fills;
    for (INoticeWindow* window : object->Notices().NoticeWindows())
        if (auto* shown = dynamic_cast<CMessageWnd*>(window); shown != nullptr && shown->IsShown())
            fills.push_back(shown->Lines().at(1) + " " + shown->Lines().at(2) + " " + shown->Lines().at(3));
    std::sort(fills.begin(), fills.end());
    EXPECT_EQ(fills, (std::vector<std::string>{"买卖标识：买入 成交数量：1000 成交价格：10.53",
                                               "买卖标识：买入 成交数量：500 成交价格：10.54",
                                               "买卖标识：卖出 成交数量：1000 成交价格：10.52",
                                               "买卖标识：卖出 成交数量：200 成交价格：10.51"}));
}

// The price limits of the security information are the previous close's (10.48 and 11.25 in the
// quotes, whose last prices are 10.52 and 11.20) at 10 %, rounded half up to the cent, and the
// counter refuses a limit beyond them, as it takes one at them.
TEST_F(DemoCounterAgainstThePeer, PriceLimitsComeFromThePreviousCloseAndBoundTheOrders)
{
    const struct {
        const char* market;
        const char* secuid;
        const char* code;
        const char* up;
        const char* down;
        const char* aboveUp;
        const char* belowDown;
    } codes[] = {{"1", "A100200300", "600000", "11.53", "9.43", "11.54", "9.42"},
                 {"0", "0100200300", "000001", "12.38", "10.13", "12.39", "10.12"}};
    for (const auto& c : codes) {
        SCOPED_TRACE(c.code);
        const auto info = Ask(std::string("FUN=410203&TBL_IN=market,stkcode;") + c.market + "," + c.code + ";");
        ASSERT_EQ(info->GetRowCount(), 2);
        EXPECT_STREQ(info->GetValue(1, "maxrisevalue"), c.up);
        EXPECT_STREQ(info->GetValue(1, "maxdownvalue"), c.down);

        const auto order = [&](const char* bsflag, const char* price) {
            std::string refusal;
            (void)Ask(std::string(kOrderColumns) + c.market + "," + c.secuid + ",100200300," + c.code + "," + bsflag +
                          "," + price + ",100,0;",
                      &refusal);
            return refusal;
        };
        EXPECT_EQ(order("0B", c.aboveUp), std::string("委托价格高于涨停价") + c.up);
        EXPECT_EQ(order("0S", c.belowDown), std::string("委托价格低于跌停价") + c.down);
        EXPECT_EQ(order("0B", c.up), "") << "a buy at the limit itself";
        EXPECT_EQ(order("0S", c.down), "") << "a sell at the limit itself";
    }
}

// The demo's dated queries and the field that starts their range.
struct SDatedQuery {
    const char* function;
    const char* from;
};
const SDatedQuery kDatedQueries[] = {
    {"411511", "strdate"}, {"411513", "strdate"},   {"411518", "strdate"}, {"411520", "strdate"},
    {"411525", "strdate"}, {"411560", "begindate"}, {"411808", "strdate"}, {"411811", "strdate"},
};

// The date of a row as the demo dates it: the first of its date fields that is not 0.
int RowDate(const CTextTable& table, int row)
{
    for (const char* column : {"bizdate", "orderdate", "cleardate", "matchdate", "trddate"})
        if (const char* value = table.GetValue(row, column); value != nullptr && std::atoi(value) != 0)
            return std::atoi(value);
    return 0;
}

// Each dated query asked for a range before the demo's rows, one around them up to the day
// (Monday 2 March 2026) and one after it: rows outside the range never come back. The day's own
// order and trade are the day's lists' (today's orders and trades, the summary, the fund
// flows), which the windows merge with the histories; the histories, settled at night, never
// list them twice.
TEST_F(DemoCounterAgainstThePeer, DatedQueriesAnswerTheRowsOfTheirRangeAndTheDaysListsTheDaysOwn)
{
    std::string refusal;
    (void)Ask(Order("0B", "10.53", "100"), &refusal);  // fills at the best ask
    ASSERT_EQ(refusal, "");
    const struct {
        const char* name;
        int from;
        int to;
        bool rows;
    } ranges[] = {{"before", 20250101, 20250301, false},
                  {"around", 20260216, 20260302, true},
                  {"after", 20260303, 20260402, false}};
    for (const SDatedQuery& query : kDatedQueries)
        for (const auto& range : ranges) {
            SCOPED_TRACE(std::string(query.function) + " " + range.name);
            const auto table =
                Ask(std::string("FUN=") + query.function + "&TBL_IN=" + query.from + ",enddate,fundid,count,poststr;" +
                    std::to_string(range.from) + "," + std::to_string(range.to) + ",100200300,100,;");
            EXPECT_EQ(table->GetRowCount() > 1, range.rows) << table->GetRowCount() - 1 << " rows";
            for (int row = 1; row < table->GetRowCount(); ++row) {
                EXPECT_GE(RowDate(*table, row), range.from) << row;
                EXPECT_LE(RowDate(*table, row), range.to) << row;
                EXPECT_STRNE(table->GetValue(row, "matchqty"), "100") << "the day's own trade, twice";
            }
        }

    // The day's lists: the fixture's fill of the day (400) and the book's, dated the day, summed
    // by security and side, and the flows each with the balance it left.
    const auto trades = Ask("FUN=410512&TBL_IN=fundid,count,poststr;100200300,100,;");
    ASSERT_EQ(trades->GetRowCount(), 3);
    EXPECT_STREQ(trades->GetValue(2, "trddate"), "20260302");
    EXPECT_STREQ(trades->GetValue(2, "matchqty"), "100");
    const auto summary = Ask("FUN=410516&TBL_IN=market,fundid,stkcode,bankcode;,,,;");
    ASSERT_EQ(summary->GetRowCount(), 2);
    EXPECT_STREQ(summary->GetValue(1, "stkcode"), "600000");
    EXPECT_STREQ(summary->GetValue(1, "matchqty"), "500");
    EXPECT_STREQ(summary->GetValue(1, "matchamt"), "5133.00");
    const auto flows = Ask("FUN=410523&TBL_IN=fundid,qryflag,count,poststr;100200300,1,100,;");
    // The fixture's fill, its transfer from the bank (the records' 10001, 成功) and the book's fill.
    ASSERT_EQ(flows->GetRowCount(), 4);
    EXPECT_STREQ(flows->GetValue(2, "fundeffect"), "10000.00");
    EXPECT_STREQ(flows->GetValue(3, "fundeffect"), "-1053.00");
    EXPECT_STREQ(flows->GetValue(3, "fundbal"),
                 First("FUN=410502&TBL_IN=fundid,moneytype;100200300,0;", "fundbal").c_str());
}

// The session's first poll announces the day's trade; the first fill of the session comes 50
// seconds later, while that notice still shows: it gets a pop-up of its own, which stays a whole
// minute from then, while the first one hides at the end of its own minute.
TEST_F(DemoCounterAgainstThePeer, TheSessionsFirstFillIsAnnouncedInAPopUpOfItsOwnThatStaysItsMinute)
{
    // The voting reminder's first check falls into these two minutes; the demo may name a meeting.
    presenter.RunNextDialog([](CDialog& dialog) {
        EXPECT_EQ(dialog.GetWindowText(), "网络投票提醒");
        return IDCANCEL;
    });
    ASSERT_TRUE(tradeView->Notices().OnOrderScanTick());
    ASSERT_TRUE(PumpUntilOrCap([&] { return object->OpenOrderQuantity() > 0; }));
    tradeView->Notices().OnTradePollTick();
    ASSERT_TRUE(PumpUntilOrCap([&] { return Deal() != nullptr; }));
    CMessageWnd* first = Deal();
    ASSERT_EQ(first->Lines().size(), 6u);
    EXPECT_EQ(first->Lines()[2], "成交数量：400");
    // The fixture's fill of 09:30:05 has happened by the peer's clock, 09:30:00: it is stamped so.
    EXPECT_EQ(first->Lines()[5], "成交时间：20260302 09:30:00");
    QWidget* firstWidget = first->GetWidget();

    Wait(50'000);
    ASSERT_TRUE(firstWidget->isVisible());
    std::string refusal;
    (void)Ask(Order("0B", "10.53", "1500"), &refusal);
    ASSERT_EQ(refusal, "");
    tradeView->Notices().OnTradePollTick();
    ASSERT_TRUE(PumpUntilOrCap([&] { return Deal() != first; }));
    CMessageWnd* deal = Deal();
    ASSERT_EQ(deal->Lines().size(), 6u);
    EXPECT_EQ(std::vector<std::string>(deal->Lines().begin(), deal->Lines().begin() + 5),
              (std::vector<std::string>{"证券名称：600000 浦发银行", "买卖标识：买入", "成交数量：1000",
                                        "成交价格：10.53", "成交金额：10530.00"}));
    EXPECT_EQ(first->Lines()[2], "成交数量：400");
    QWidget* widget = deal->GetWidget();
    EXPECT_TRUE(widget->isVisible());
    Wait(10'000);
    EXPECT_FALSE(firstWidget->isVisible());
    Wait(49'000);
    EXPECT_TRUE(widget->isVisible());
    Wait(1'000);
    EXPECT_FALSE(widget->isVisible());
}

// The row of table whose column holds value (0 when none does).
int RowWhere(const CTextTable& table, const char* column, const std::string& value)
{
    for (int row = 1; row < table.GetRowCount(); ++row)
        if (const char* cell = table.GetValue(row, column); cell != nullptr && value == cell)
            return row;
    return 0;
}

// The counter numbers stock orders past the fixture's orders of the day (1001 to 1005) and, with
// the file the peer keeps its last number in, past the orders of its earlier run, whose book it
// forgot: neither an order's number nor its trade's, which the program may still hold (the trade
// poll's cursor), is handed out again.
TEST_F(DemoCounterAgainstThePeer, StockOrderNumbersGoOnPastTheFixturesAndAnEarlierRun)
{
    const std::string file = temp.File("order-serial.txt");
    std::vector<std::string> numbers;
    std::vector<std::string> tradeCursors;
    for (int run = 0; run < 2; ++run) {
        StartAgain(kFakeClockDay, file);
        if (HasFatalFailure())
            return;
        const auto placed = Ask(Order("0B", "10.53", "100"));  // fills at the best ask
        ASSERT_EQ(placed->GetRowCount(), 2);
        numbers.emplace_back(placed->GetValue(1, "ordersno"));
        const auto orders = Ask("FUN=410510&TBL_IN=fundid,count,poststr;100200300,100,;");
        EXPECT_EQ(orders->GetRowCount(), 7) << "the fixture's five and this run's one";
        EXPECT_EQ(RowWhere(*orders, "ordersno", numbers.back()), 6);
        const auto trades = Ask("FUN=410512&TBL_IN=fundid,count,poststr;100200300,100,;");
        const int trade = RowWhere(*trades, "ordersno", numbers.back());
        ASSERT_GT(trade, 0);
        tradeCursors.emplace_back(trades->GetValue(trade, "poststr"));
    }
    EXPECT_EQ(numbers, (std::vector<std::string>{"1006", "1007"}));
    EXPECT_LT(tradeCursors[0], tradeCursors[1]);
}

// The Shanghai B share 900901 is a US-dollar security in every answer: its information, the
// maximum a buy may ask for and the buy itself (within the 美元 funds, which renminbi does not
// stretch), the holding it makes, which the 美元 row of the funds counts, its cost paid out of
// that row alone.
TEST_F(DemoCounterAgainstThePeer, AShanghaiBShareIsBoughtHeldAndCountedInUsDollars)
{
    const auto fundsRow = [&](const char* moneytype, const char* column) {
        return FundsCell(*Ask("FUN=410502&TBL_IN=fundid,moneytype;100200300,;"), moneytype, column);
    };
    const std::string renminbi = fundsRow("0", "fundbal");
    ASSERT_EQ(fundsRow("2", "fundbal"), "1000.00");
    const auto info = Ask("FUN=410203&TBL_IN=market,stkcode;1,900901;");
    ASSERT_EQ(info->GetRowCount(), 2);
    EXPECT_STREQ(info->GetValue(1, "moneytype"), "2");

    const auto maximum = Ask("FUN=410410&TBL_IN=market,secuid,fundid,stkcode,bsflag,bankcode,price;1,A100200300,"
                             "100200300,900901,B,,0.453;");
    ASSERT_EQ(maximum->GetRowCount(), 2);
    EXPECT_STREQ(maximum->GetValue(1, "maxstkqty"), "2200") << "1,000.00 at 0.453 in lots of 100";
    EXPECT_STREQ(maximum->GetValue(1, "fundavl"), "1000.00");
    const auto buy = [&](const char* quantity) {
        std::string refusal;
        (void)Ask(std::string(kOrderColumns) + "1,A100200300,100200300,900901,0B,0.453," + quantity + ",0;", &refusal);
        return refusal;
    };
    EXPECT_EQ(buy("2300"), "可用资金不足");
    ASSERT_EQ(buy("1000"), "") << "1,000 at the best ask, 0.453";
    const auto orders = Ask("FUN=410510&TBL_IN=fundid,count,poststr;100200300,100,;");
    const int order = RowWhere(*orders, "stkcode", "900901");
    ASSERT_GT(order, 0);
    EXPECT_STREQ(orders->GetValue(order, "orderstatus"), "8");
    const auto holdings = Ask("FUN=410503&TBL_IN=market,secuid,stkcode,count,poststr;,,,100,;");
    const int holding = RowWhere(*holdings, "stkcode", "900901");
    ASSERT_GT(holding, 0);
    EXPECT_STREQ(holdings->GetValue(holding, "moneytype"), "2");
    EXPECT_STREQ(holdings->GetValue(holding, "mtkcalflag"), "1");
    EXPECT_STREQ(holdings->GetValue(holding, "mktval"), "453.00");
    EXPECT_EQ(fundsRow("2", "fundbal"), "547.00");
    EXPECT_EQ(fundsRow("2", "stkvalue"), "453.00");
    EXPECT_EQ(fundsRow("2", "marketvalue"), "1000.00");
    EXPECT_EQ(fundsRow("0", "fundbal"), renminbi) << "nothing paid in renminbi";
}

// Each account's fund lists hold its own orders and plans alone: 100200310, whose funds count
// none of the demo account's open fund orders, lists none of them and cannot cancel one, while
// the demo account lists its own; a plan of either takes the next number of one serial past the
// fixture's plan 9000.
TEST_F(DemoCounterAgainstThePeer, EachAccountsFundListsHoldItsOwnOrdersAndPlansAlone)
{
    const struct {
        const char* account;
        int orders;       // today's fund orders listed
        int coolingOff;   // cooling-off orders listed
        int plans;        // plans listed before the new one
        const char* sno;  // the new plan's number
    } accounts[] = {{"100200300", 2, 2, 1, "9001"}, {"100200310", 0, 0, 0, "9002"}};
    for (const auto& a : accounts) {
        SCOPED_TRACE(a.account);
        const std::string account = a.account;
        ASSERT_NE(LogInToPeer(*object, peer->Port(), tradeView->GetHwnd(), account), nullptr);
        const auto orders = Ask("FUN=410815&TBL_IN=fundid,count,poststr;" + account + ",100,;");
        EXPECT_EQ(orders->GetRowCount() - 1, a.orders);
        for (int row = 1; row < orders->GetRowCount(); ++row)
            EXPECT_STREQ(orders->GetValue(row, "fundid"), a.account);
        EXPECT_EQ(Ask("FUN=410863&TBL_IN=fundid;" + account + ";")->GetRowCount() - 1, a.coolingOff);
        const std::string plans = "FUN=410849&TBL_IN=begindate,enddate,fundid;20260101,20261231," + account + ";";
        EXPECT_EQ(Ask(plans)->GetRowCount() - 1, a.plans);
        const auto plan = Ask("FUN=410847&TBL_IN=fundid,ofcode,trdid,orderamt;" + account + ",960001,240059,300;");
        ASSERT_EQ(plan->GetRowCount(), 2);
        EXPECT_STREQ(plan->GetValue(1, "sno"), a.sno);
        EXPECT_EQ(Ask(plans)->GetRowCount() - 1, a.plans + 1);
    }
    // The demo account's open purchase 5001 is none of 100200310's.
    std::string refusal;
    (void)Ask("FUN=410804&TBL_IN=fundid,sno;100200310,5001;", &refusal);
    EXPECT_EQ(refusal, "没有委托5001");
}

// What the fixtures list of the day has happened by the peer's clock: on a weekday at the open
// (09:30:00) no order, trade or transfer of the day is stamped after it, and the
// fixture's fill of 09:30:05 is as filled in the orders as the trades list it; at 10:00 the fill
// keeps its own time.
TEST_F(DemoCounterAgainstThePeer, NothingOfTheDayIsStampedAfterThePeersClock)
{
    const struct {
        std::int32_t time;
        const char* fill;  // the fixture fill's time
    } clocks[] = {{93000, "093000"}, {100000, "093005"}};
    for (const auto& at : clocks) {
        SCOPED_TRACE(at.time);
        StartAgain({kFakeClockDay.first, at.time});
        if (HasFatalFailure())
            return;
        const struct {
            const char* request;
            const char* column;
        } lists[] = {{"FUN=410510&TBL_IN=fundid,count,poststr;100200300,100,;", "opertime"},
                     {"FUN=410512&TBL_IN=fundid,count,poststr;100200300,100,;", "matchtime"},
                     {"FUN=410608&TBL_IN=fundid;100200300;", "opertime"}};
        for (const auto& list : lists) {
            const auto table = Ask(list.request);
            ASSERT_GT(table->GetRowCount(), 1) << list.request;
            ASSERT_NE(table->GetValue(1, list.column), nullptr) << list.request;
            for (int row = 1; row < table->GetRowCount(); ++row)
                EXPECT_LE(std::atoi(table->GetValue(row, list.column)), at.time) << list.request << " row " << row;
        }
        const auto trades = Ask(lists[1].request);
        const int fill = RowWhere(*trades, "ordersno", "1001");
        ASSERT_GT(fill, 0);
        EXPECT_STREQ(trades->GetValue(fill, "matchtime"), at.fill);
        const auto orders = Ask(lists[0].request);
        const int order = RowWhere(*orders, "ordersno", "1001");
        ASSERT_GT(order, 0);
        EXPECT_STREQ(orders->GetValue(order, "matchqty"), trades->GetValue(fill, "matchqty"));
    }
}

}  // namespace
