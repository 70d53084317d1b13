// The fund request base: the requests it sends byte for byte, the pages it follows, and what
// every answer, error answer and time-out addressed to its window turns into.
#include "Business/Mirelle/FundRequest/CFundDataReq.h"

#include "Business/Mirelle/FundRequest/FundReqTestKit.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Utility/LittleEndian.h"
#include "support/ScriptedPresenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

using namespace fundreq_test;

namespace {

// A test calls a request method, the scripted manager records the id, text and body it was given,
// and the test then hands an answer, an error or a time-out straight to the owner window, with no
// waiting in between. What came of it is read from the callbacks logged in calls, the kind's
// table, its request id and the boxes shown. Builders, paging and time-outs run from case tables,
// and single tests cover the rules between requests. The manager is declared first because the
// owner cancels through it when it closes.
class FundReqFixture : public ::testing::Test {
protected:
    // Most requests are not sent without a login record. The expected texts take their customer
    // values from it: 880001 as fundid, 5001 as custid and 0101 as orgid.
    void SetUp() override { GiveCustomer(manager); }

    // Needs at least one sent request. It moves on with each send, so a test that needs an earlier
    // id copies it first.
    [[nodiscard]] const SentRequest& Last() const { return manager.sent.back(); }
    // Answers the newest request. After a full page that is the request for the next page, so
    // calling this repeatedly walks through a sequence.
    void Answer(const std::string& function, const std::string& table)
    {
        owner.Deliver(*TextAnswer(Last().id, owner.Hwnd(), function, table));
    }

    ScriptedManager manager;
    FundOwner owner{&manager};
    ScriptedPresenter presenter;
};

// --- requests ---

using FundRequestBuffer = FundReqFixture;

TEST_F(FundRequestBuffer, IsTheTextBehindAZeroHeadByteForByte)
{
    owner.data->RequestCustomerInfo();
    ASSERT_EQ(manager.sent.size(), 1u);
    const std::vector<BYTE>& body = Last().body;
    const std::string text = "FUN=410321";
    // 727 bytes of head, the text and one closing zero byte: 10 + 728 = 738 bytes for this
    // request.
    ASSERT_EQ(body.size(), text.size() + 728);
    EXPECT_EQ(Last().code, 2015);
    EXPECT_EQ(Last().reply, owner.Hwnd());
    // Bytes 707 to 710 hold the length and are skipped here; the rest of the head must be zero.
    for (std::size_t i = 0; i < 727; ++i) {
        if (i < 707 || i >= 711) {
            ASSERT_EQ(body[i], 0) << "head byte " << i;
        }
    }
    // The length counts the closing zero byte, so the 10 characters of FUN=410321 give 11.
    EXPECT_EQ(le::Get32(body.data() + 707), text.size() + 1);
    // The range stops one byte early to leave out the closing zero, which is checked on its own.
    EXPECT_EQ(std::string(body.begin() + 727, body.end() - 1), text);
    EXPECT_EQ(body.back(), 0);
    EXPECT_EQ(owner.data->RequestId(EFundKind::CustomerInfo), Last().id);
}

TEST_F(FundRequestBuffer, SendTableRequestAnswersWhatTheSendAnswered)
{
    CRequestTable table("410321");
    unsigned id = 0;
    EXPECT_TRUE(owner.data->SendTableRequest(&table, &id, &manager.Account(), owner.Hwnd()));
    EXPECT_NE(id, 0u);
    // A send the manager refuses must come back as FALSE and is not recorded in sent.
    manager.sendResult = FALSE;
    EXPECT_FALSE(owner.data->SendTableRequest(&table, &id, &manager.Account(), owner.Hwnd()));
    // Set back to success, so the two failures below can come only from the missing account and
    // the missing window.
    manager.sendResult = TRUE;
    EXPECT_FALSE(owner.data->SendTableRequest(&table, &id, nullptr, owner.Hwnd()));
    EXPECT_FALSE(owner.data->SendTableRequest(&table, &id, &manager.Account(), kNullHwnd));
    EXPECT_EQ(manager.sent.size(), 1u);
}

// One request method called with fixed arguments, the kind whose id it must use and the complete
// text it must send.
struct BuilderCase {
    const char* name;
    std::function<void(CFundDataReq&)> send;
    EFundKind kind;
    const char* text;
};

void PrintTo(const BuilderCase& c, std::ostream* os)
{
    *os << c.name;
}

// Unused columns are still sent as empty fields, because values are matched to columns by
// position: the company request sends ",100;" for tacode and count. In the kinds with a poststr
// column it is empty on the first page, and count is 100 rows, or 1000 for the fund list. The
// histories of fund orders and trades leave tacode empty where the other fund lists send 0. The
// funds request has no table text; the manager records it as the plain word.
const BuilderCase kBuilders[] = {
    {"otcFundList", [](CFundDataReq& d) { d.RequestOtcFundList(nullptr, "000001"); }, EFundKind::OtcFundList,
     "FUN=410810&TBL_IN=tacode,ofcode,protype,risklevel,investmentperiod,investmenttype,exincometype,qryflag,count,"
     "poststr;0,000001,,,,,,1,1000,;"},
    {"fundShares", [](CFundDataReq& d) { d.RequestFundShares(nullptr); }, EFundKind::FundShares,
     "FUN=410809&TBL_IN=fundid,tacode,taacc,transacc,ofcode,shareclass,qryflag,count,poststr;880001,0,,,,,1,100,;"},
    {"fundOrders", [](CFundDataReq& d) { d.RequestFundOrders(nullptr); }, EFundKind::FundOrders,
     "FUN=410815&TBL_IN=fundid,tacode,taacc,transacc,ofcode,shareclass,trdid,qryflag,count,poststr;"
     "880001,0,,,,,0,1,100,;"},
    {"fundCompanies", [](CFundDataReq& d) { d.RequestFundCompanies(); }, EFundKind::FundCompanies,
     "FUN=417416&TBL_IN=tacode,count;,100;"},
    {"fundAccounts", [](CFundDataReq& d) { d.RequestFundAccounts(nullptr); }, EFundKind::FundAccounts,
     "FUN=410812&TBL_IN=fundid,tacode,taacc,transacc,qryflag,count,poststr;880001,0,,,1,100,;"},
    {"customerInfo", [](CFundDataReq& d) { d.RequestCustomerInfo(); }, EFundKind::CustomerInfo, "FUN=410321"},
    {"fundOrderHistory", [](CFundDataReq& d) { d.RequestFundOrderHistory("20240101", "20240131", nullptr); },
     EFundKind::FundOrderHistory,
     "FUN=411808&TBL_IN=fundid,tacode,taacc,transacc,ofcode,shareclass,strdate,enddate,trdid,qryflag,count,poststr;"
     "880001,,,,,,20240101,20240131,0,1,100,;"},
    {"fundTradeHistory", [](CFundDataReq& d) { d.RequestFundTradeHistory("20240101", "20240131", nullptr); },
     EFundKind::FundTradeHistory,
     "FUN=411811&TBL_IN=strdate,enddate,fundid,tacode,taacc,transacc,ofcode,shareclass,qryflag,count,poststr;"
     "20240101,20240131,880001,,,,,,1,100,;"},
    {"eContractAgreement", [](CFundDataReq& d) { d.RequestEContractAgreement(); }, EFundKind::EContractAgreement,
     "FUN=410887&TBL_IN=custid,orgid,ectype;5001,0101,;"},
    {"eContractStatus", [](CFundDataReq& d) { d.RequestEContractStatus(); }, EFundKind::EContractStatus,
     "FUN=410888&TBL_IN=custid,orgid,fundcode;5001,0101,;"},
    {"wealthProducts", [](CFundDataReq& d) { d.RequestWealthProducts(nullptr); }, EFundKind::WealthProducts,
     "FUN=410890&TBL_IN=tacode,ofcode,qryflag,count,poststr;0,,1,100,;"},
    {"riskSurvey", [](CFundDataReq& d) { d.RequestRiskSurvey(); }, EFundKind::RiskSurvey,
     "FUN=99000120&TBL_IN=ANS_TYPE,USER_CODE,APPT_SERIAL_NO,BGN_DATE,END_DATE,SURVEY_SN,SURVEY_CLS;0,5001,,,,,;"},
    {"coolingOffOrders", [](CFundDataReq& d) { d.RequestCoolingOffOrders(nullptr); }, EFundKind::CoolingOffOrders,
     "FUN=410863&TBL_IN=fundid,tacode,taacc,transacc,ofcode,shareclass,trdid,qryflag,count,poststr;"
     "880001,0,,,,,0,1,100,;"},
    {"investmentPlans", [](CFundDataReq& d) { d.RequestInvestmentPlans("20240101", "20240131"); },
     EFundKind::InvestmentPlans, "FUN=410849&TBL_IN=begindate,enddate,fundid;20240101,20240131,880001;"},
    {"redeemableDetail", [](CFundDataReq& d) { d.RequestRedeemableDetail("000001", "TA1", "TR1"); },
     EFundKind::RedeemableDetail,
     "FUN=410898&TBL_IN=ofcode,custid,fundid,taacc,transacc,bregdate,eregdate,bardate,eardate;"
     "000001,5001,880001,TA1,TR1,0,0,0,0;"},
    {"redeemableQuantity", [](CFundDataReq& d) { d.RequestRedeemableQuantity("000001", "TA1", "TR1"); },
     EFundKind::RedeemableQuantity,
     "FUN=410899&TBL_IN=ofcode,custid,fundid,taacc,transacc;000001,5001,880001,TA1,TR1;"},
    {"riskProfile", [](CFundDataReq& d) { d.RequestRiskProfile(); }, EFundKind::RiskProfile, "FUN=411015"},
    {"exchangeOrders", [](CFundDataReq& d) { d.RequestExchangeOrders(nullptr); }, EFundKind::ExchangeOrders,
     "FUN=410510&TBL_IN=fundid,market,secuid,stkcode,ordersno,ordergroup,bankcode,qryflag,count,poststr,extsno,"
     "qryoperway;880001,,,,,,,1,100,,,;"},
    {"exchangeTrades", [](CFundDataReq& d) { d.RequestExchangeTrades(nullptr); }, EFundKind::ExchangeTrades,
     "FUN=410512&TBL_IN=fundid,market,secuid,stkcode,ordersno,bankcode,qryflag,count,poststr,qryoperway;"
     "880001,,,,,,1,100,,;"},
    {"exchangeOrderHistory", [](CFundDataReq& d) { d.RequestExchangeOrderHistory("20240101", "20240131", nullptr); },
     EFundKind::ExchangeOrderHistory,
     "FUN=411511&TBL_IN=strdate,enddate,fundid,market,secuid,stkcode,ordersno,ordergroup,bankcode,qryflag,count,"
     "poststr,extsno,qryoperway;20240101,20240131,880001,,,,,,,1,100,,,;"},
    {"exchangeTradeHistory", [](CFundDataReq& d) { d.RequestExchangeTradeHistory("20240101", "20240131", nullptr); },
     EFundKind::ExchangeTradeHistory,
     "FUN=411513&TBL_IN=strdate,enddate,fundid,market,secuid,stkcode,ordersno,bankcode,qryflag,count,poststr,"
     "qryoperway;20240101,20240131,880001,,,,,,1,100,,;"},
    {"funds", [](CFundDataReq& d) { d.RequestFunds(); }, EFundKind::Funds, "funds"},
};

class FundRequestText : public FundReqFixture, public ::testing::WithParamInterface<BuilderCase> {};

TEST_P(FundRequestText, SendsItsColumnsInOrderUnderItsKindsId)
{
    GetParam().send(*owner.data);
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(Last().text, GetParam().text);
    // The manager must be given the id slot of this very kind, since an answer finds its kind
    // through the id stored there.
    EXPECT_EQ(Last().slot, &owner.data->IdSlot(GetParam().kind));
    EXPECT_EQ(owner.data->RequestId(GetParam().kind), Last().id);
}

INSTANTIATE_TEST_SUITE_P(Mirelle, FundRequestText, ::testing::ValuesIn(kBuilders),
                         [](const auto& info) { return std::string(info.param.name); });

using FundRequestRules = FundReqFixture;

TEST_F(FundRequestRules, NothingGoesOutWithoutOwnerManagerAccountOrLoginRecord)
{
    // It has a manager but no owner window that could receive the answer.
    CFundDataReq bare;
    bare.SetManager(&manager);
    bare.RequestFundShares(nullptr);  // no owner
    EXPECT_TRUE(manager.sent.empty());

    manager.hasAccount = false;
    owner.data->RequestFundShares(nullptr);
    // The fund list does without a login record, as shown below, but not without an account.
    owner.data->RequestOtcFundList(nullptr, nullptr);
    EXPECT_TRUE(manager.sent.empty());

    // Without a login record only the fund list goes out.
    manager.hasAccount = true;
    (void)manager.ResetAccount(0);
    owner.data->RequestFundShares(nullptr);
    owner.data->RequestCustomerInfo();
    owner.data->RequestOtcFundList(nullptr, nullptr);
    // Three requests were tried and one was sent, so the shares and the customer information were
    // held back.
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(Last().text.substr(0, 10), "FUN=410810");
}

TEST_F(FundRequestRules, ARequestCancelsItsKindsOutstandingOneButCustomerInformationSendsAnew)
{
    owner.data->RequestFundCompanies();
    // Copied now, because the next request replaces both the last entry and the id in the slot.
    const unsigned first = Last().id;
    owner.data->RequestFundCompanies();
    EXPECT_EQ(manager.cancelled, std::vector<unsigned>{first});
    owner.data->RequestCustomerInfo();
    owner.data->RequestCustomerInfo();
    // Still just the one cancelled id: the second customer information request left the first one
    // running.
    EXPECT_EQ(manager.cancelled, std::vector<unsigned>{first});
    // The late answer of the cancelled request finds no kind any more.
    owner.Deliver(*TextAnswer(first, owner.Hwnd(), "417416", "tacode,taname;01,甲;"));
    // The slot already holds the second request's id, so the old answer runs no callback.
    EXPECT_TRUE(owner.data->calls.empty());
}

TEST_F(FundRequestRules, RedeemableAnswersReplaceTheirTableAndOthersNeedTheirFunction)
{
    owner.data->RequestRedeemableQuantity("000001", "TA1", "TR1");
    // Two data rows and the row of column names make three rows.
    Answer("410899", "ofcode,usable;000001,100;000001,200;");
    owner.data->RequestRedeemableQuantity("000001", "TA1", "TR1");
    // The table is emptied when the new request goes out, not when its answer comes, so no old
    // quantities show in between.
    EXPECT_EQ(owner.data->Table(EFundKind::RedeemableQuantity).GetRowCount(), 0);
    Answer("410899", "ofcode,usable;000001,300;");
    // The column names and one row. Had the answer been appended to the first one, there would be
    // more than two.
    EXPECT_EQ(owner.data->Table(EFundKind::RedeemableQuantity).GetRowCount(), 2);

    owner.data->RequestRiskProfile();
    // The risk profile was asked under 411015, so an answer that carries 410899 runs no callback,
    // yet it uses up the request id.
    Answer("410899", "risklevel;3;");  // another function's answer
    owner.data->RequestInvestmentPlans("1", "2");
    // An answer without a readable table runs no callback for the plans either.
    owner.Deliver(*UnreadableAnswer(Last().id, owner.Hwnd()));
    EXPECT_EQ(owner.data->calls, (std::vector<std::string>{"redeemableQuantity", "redeemableQuantity"}));
    EXPECT_EQ(owner.data->RequestId(EFundKind::RiskProfile), 0u);
}

// --- paging ---

struct PageCase {
    const char* name;
    std::function<void(CFundDataReq&)> first;
    const char* function;
    // The markers "!" and "@" with a function number stand for bad pages and are resolved in the
    // test.
    std::vector<std::string> answers;      // the pages, in order
    std::vector<std::string> nextCursors;  // the "poststr" each further request carried
    // A sequence ends in a single callback, however many pages it took.
    std::vector<std::string> calls;
    // The row of column names is not counted.
    int rows;  // data rows of the table at the end
    // Tells a sequence that was cut short from one that ended normally; the callback comes in both
    // cases.
    bool failed;
    // An empty text means that the second request is not compared.
    std::string textOfPage2;  // the second request's text, when it matters
};

void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << c.name;
}

// Differs from the first page's request in poststr alone, which now carries the cursor p1000 from
// the last row received.
const std::string kOtcListPage2 =
    "FUN=410810&TBL_IN=tacode,ofcode,protype,risklevel,investmentperiod,investmenttype,exincometype,qryflag,count,"
    "poststr;0,,,,,,,1,1000,p1000;";

// A next page is asked for only when a page is full, its last row has a cursor and that cursor
// differs from the one before. 99 rows end a sequence of 100 per page, while 100 rows ending in
// p100 ask for more from p100. When the second full page ends in p100 again, the sequence stops
// with 200 rows and no failure, which prevents an endless loop. An unreadable page leaves the 100
// rows already there and marks the sequence failed. A page of another function also marks it
// failed, but its row is counted: 1000 + 1 = 1001.
const PageCase kPages[] = {
    {"fewerRowsThanAPageEnd",
     [](CFundDataReq& d) { d.RequestFundShares(nullptr); },
     "410809",
     {FundRows(99)},
     {},
     {"fundShares"},
     99,
     false,
     ""},
    {"aFullPageAsksForTheNext",
     [](CFundDataReq& d) { d.RequestFundShares(nullptr); },
     "410809",
     {FundRows(100), FundRows(5, true, 101)},
     {"p100"},
     {"fundShares"},
     105,
     false,
     ""},
    {"fundListPagesByAThousandWithAnEmptyCode",
     [](CFundDataReq& d) { d.RequestOtcFundList(nullptr, ""); },
     "410810",
     {FundRows(1000), FundRows(1, true, 1001)},
     {"p1000"},
     {"otcFundList"},
     1001,
     false,
     kOtcListPage2},
    {"aOneFundListKeepsItsCodeOnPageTwo",
     [](CFundDataReq& d) { d.RequestOtcFundList(nullptr, "000001"); },
     "410810",
     {FundRows(1000), FundRows(0)},
     {"p1000"},
     {"otcFundList"},
     1000,
     false,
     "FUN=410810&TBL_IN=tacode,ofcode,protype,risklevel,investmentperiod,investmenttype,exincometype,qryflag,count,"
     "poststr;0,000001,,,,,,1,1000,p1000;"},
    {"aFullPageWithoutCursorEnds",
     [](CFundDataReq& d) { d.RequestFundShares(nullptr); },
     "410809",
     {FundRows(100, false)},
     {},
     {"fundShares"},
     100,
     false,
     ""},
    {"aFullFundListPageWithoutCursorEnds",
     [](CFundDataReq& d) { d.RequestOtcFundList(nullptr, ""); },
     "410810",
     {FundRows(1000, false)},
     {},
     {"otcFundList"},
     1000,
     false,
     ""},
    {"aCursorThatDoesNotAdvanceEnds",
     [](CFundDataReq& d) { d.RequestFundAccounts(nullptr); },
     "410812",
     {FundRows(100), FundRows(99) + "F100,基金100,p100;"},
     {"p100"},
     {"fundAccounts"},
     200,
     false,
     ""},
    {"aPageThatCannotBeReadEndsWithWhatCame",
     [](CFundDataReq& d) { d.RequestFundOrders(nullptr); },
     "410815",
     {FundRows(100), "!"},
     {"p100"},
     {"fundOrders"},
     100,
     true,
     ""},
    {"anotherFunctionsPageEnds",
     [](CFundDataReq& d) { d.RequestOtcFundList(nullptr, ""); },
     "410810",
     {FundRows(1000), "@410999"},
     {"p1000"},
     {"otcFundList"},
     1001,
     true,
     ""},
    {"datedKindsRepeatTheirDates",
     [](CFundDataReq& d) { d.RequestExchangeTradeHistory("20240101", "20240131", nullptr); },
     "411513",
     {FundRows(100), FundRows(3, true, 101)},
     {"p100"},
     {"exchangeTradeHistory"},
     103,
     false,
     "FUN=411513&TBL_IN=strdate,enddate,fundid,market,secuid,stkcode,ordersno,bankcode,qryflag,count,poststr,"
     "qryoperway;20240101,20240131,880001,,,,,,1,100,p100,;"},
    {"datePairBIsTheTradeHistorys",
     [](CFundDataReq& d) {
         // The two histories get different dates, and the order history is asked last. Page two of
         // the trade history must still carry January 2023, so the later request may not overwrite
         // the dates kept for it.
         d.RequestFundTradeHistory("20230101", "20230131", nullptr);
         d.RequestFundOrderHistory("20240101", "20240131", nullptr);
     },
     "411811",
     {FundRows(100), FundRows(1, true, 101)},
     {"p100"},
     {"fundTradeHistory"},
     101,
     false,
     "FUN=411811&TBL_IN=strdate,enddate,fundid,tacode,taacc,transacc,ofcode,shareclass,qryflag,count,poststr;"
     "20230101,20230131,880001,,,,,,1,100,p100;"},
};

class FundPaging : public FundReqFixture, public ::testing::WithParamInterface<PageCase> {};

TEST_P(FundPaging, FollowsTheCursorUntilTheAnswerIsWhole)
{
    const PageCase& c = GetParam();
    c.first(*owner.data);
    // The first request of the case's function is the one the pages answer.
    unsigned id = 0;
    // The last request sent is not always the right one: datePairBIsTheTradeHistorys sends 411811
    // and then 411808, and its pages answer 411811.
    for (const SentRequest& sent : manager.sent)
        if (sent.text.rfind(std::string("FUN=") + c.function, 0) == 0)
            id = sent.id;
    // Requests from this index on are the ones the pages caused.
    const std::size_t before = manager.sent.size();
    for (const std::string& page : c.answers) {
        // "!": an answer without a text table; "@<function>": another function's page.
        if (page == "!")
            owner.Deliver(*UnreadableAnswer(id, owner.Hwnd()));
        else if (page.rfind("@", 0) == 0)
            owner.Deliver(*TextAnswer(id, owner.Hwnd(), page.substr(1), FundRows(1, true, 5000)));
        else
            owner.Deliver(*TextAnswer(id, owner.Hwnd(), c.function, page));
        // A page that asked for more has put a new request at the end, and the next page has to
        // answer that one. After the last page the id is not used again.
        id = manager.sent.back().id;
    }
    std::vector<std::string> cursors;
    for (std::size_t i = before; i < manager.sent.size(); ++i) {
        const std::string& text = manager.sent[i].text;
        // The cursor is normally the last value, between the last comma and the closing semicolon:
        // "1,100,p100;" gives p100. With qryoperway behind it, as in "1,100,p100,;", the last
        // value is empty and the cursor lies between the two commas before the semicolon.
        const std::size_t end = text.rfind(';');
        const std::size_t start = text.rfind(',', end);
        std::string cursor = text.substr(start + 1, end - start - 1);
        // The on-exchange lists carry one more column after the cursor.
        if (text.find("qryoperway") != std::string::npos)
            cursor = text.substr(text.rfind(',', start - 1) + 1, start - text.rfind(',', start - 1) - 1);
        cursors.push_back(cursor);
    }
    EXPECT_EQ(cursors, c.nextCursors);
    EXPECT_EQ(owner.data->calls, c.calls);
    // Which kind the case runs: the one whose callback came.
    for (int k = 0; k < static_cast<int>(EFundKind::Count); ++k) {
        const auto kind = static_cast<EFundKind>(k);
        // A kind that was asked but not answered has an empty table and is passed over, like the
        // order history in the case with two histories.
        if (owner.data->PagingFailed(kind) || owner.data->Table(kind).GetRowCount() > 0) {
            // GetRowCount includes the row of column names, so 105 funds give 106 rows.
            EXPECT_EQ(owner.data->Table(kind).GetRowCount() - 1, c.rows);
            EXPECT_EQ(owner.data->PagingFailed(kind), c.failed);
            // Once the sequence is over, no id may be left for a late page to match.
            EXPECT_EQ(owner.data->RequestId(kind), 0u);
        }
    }
    if (!c.textOfPage2.empty()) {
        // Stops the test before the index below when no second request was sent.
        ASSERT_GT(manager.sent.size(), before);
        EXPECT_EQ(manager.sent[before].text, c.textOfPage2);
    }
}

INSTANTIATE_TEST_SUITE_P(Mirelle, FundPaging, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FundRequestRules, AFirstPageDuringASequenceCancelsItAndStartsAFreshTable)
{
    owner.data->RequestFundShares(nullptr);
    Answer("410809", FundRows(100));
    // The request for page two is already out, because the first page was full.
    const unsigned page2 = Last().id;
    EXPECT_EQ(owner.data->Table(EFundKind::FundShares).GetRowCount(), 101);

    owner.data->RequestFundShares(nullptr);
    // The new first page cancels the page still on its way and empties the table at once, before
    // its own answer arrives.
    EXPECT_EQ(manager.cancelled, std::vector<unsigned>{page2});
    EXPECT_EQ(owner.data->Table(EFundKind::FundShares).GetRowCount(), 0);
    owner.Deliver(*TextAnswer(page2, owner.Hwnd(), "410809", FundRows(5, true, 101)));
    // The late page must not put its rows into the fresh table.
    EXPECT_EQ(owner.data->Table(EFundKind::FundShares).GetRowCount(), 0);
    Answer("410809", FundRows(3));
    EXPECT_EQ(owner.data->Table(EFundKind::FundShares).GetRowCount(), 4);
    // The broken-off sequence ran no callback of its own; the one here belongs to the second
    // sequence.
    EXPECT_EQ(owner.data->calls, std::vector<std::string>{"fundShares"});
}

TEST_F(FundRequestRules, ANextPageThatCannotBeSentEndsTheSequence)
{
    owner.data->RequestFundShares(nullptr);
    // Set after the first request went out, so it is the request for page two that fails.
    manager.sendResult = FALSE;
    Answer("410809", FundRows(100));
    // The rows of page one are still handed over, and PagingFailed tells the receiver that they
    // are not all.
    EXPECT_EQ(owner.data->calls, std::vector<std::string>{"fundShares"});
    EXPECT_TRUE(owner.data->PagingFailed(EFundKind::FundShares));
}

// --- events ---

struct TimeoutCase {
    const char* name;
    std::function<void(CFundDataReq&)> send;
    const char* text;  // null: silent
};

void PrintTo(const TimeoutCase& c, std::ostream* os)
{
    *os << c.name;
}

// The order and the submission have no request method here, so their cases set the id 7 by hand.
// The casts hold because the fixture's owner carries a LoggingFundReq.
const TimeoutCase kTimeouts[] = {
    {"funds", [](CFundDataReq& d) { d.RequestFunds(); }, "请求资金超时！"},
    {"otcFundList", [](CFundDataReq& d) { d.RequestOtcFundList(nullptr, ""); }, "请求场外基金行情列表超时！"},
    {"fundShares", [](CFundDataReq& d) { d.RequestFundShares(nullptr); }, "请求基金持仓超时！"},
    {"fundOrders", [](CFundDataReq& d) { d.RequestFundOrders(nullptr); }, "请求当日委托超时！"},
    {"fundCompanies", [](CFundDataReq& d) { d.RequestFundCompanies(); }, "请求基金公司信息超时！"},
    {"fundAccounts", [](CFundDataReq& d) { d.RequestFundAccounts(nullptr); }, "请求基金账号信息超时！"},
    {"exchangeOrders", [](CFundDataReq& d) { d.RequestExchangeOrders(nullptr); }, "请求场内基金当日委托超时！"},
    {"exchangeTrades", [](CFundDataReq& d) { d.RequestExchangeTrades(nullptr); }, "请求场内基金当日成交超时！"},
    {"exchangeOrderHistory", [](CFundDataReq& d) { d.RequestExchangeOrderHistory("1", "2", nullptr); },
     "请求场内基金历史委托超时！"},
    {"exchangeTradeHistory", [](CFundDataReq& d) { d.RequestExchangeTradeHistory("1", "2", nullptr); },
     "请求场内基金历史成交超时！"},
    {"order", [](CFundDataReq& d) { static_cast<LoggingFundReq&>(d).m_orderId = 7; }, "委托请求超时！"},
    {"customerInfoSilent", [](CFundDataReq& d) { d.RequestCustomerInfo(); }, nullptr},
    {"fundOrderHistorySilent", [](CFundDataReq& d) { d.RequestFundOrderHistory("1", "2", nullptr); }, nullptr},
    {"riskSurveySilent", [](CFundDataReq& d) { d.RequestRiskSurvey(); }, nullptr},
    {"submissionSilent", [](CFundDataReq& d) { static_cast<LoggingFundReq&>(d).m_submitId = 7; }, nullptr},
};

class FundTimeout : public FundReqFixture, public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(FundTimeout, ShowsItsKindsTextOrNothingAndClearsTheId)
{
    GetParam().send(*owner.data);
    // The cases that set their id by hand send nothing, and for them the time-out answers 7.
    const unsigned id = manager.sent.empty() ? 7 : Last().id;
    // The box is shown during Deliver, so its answer has to be scripted first.
    if (GetParam().text != nullptr)
        presenter.AnswerNextBox(IDOK);
    owner.Deliver(*Timeout(id, owner.Hwnd()));
    if (GetParam().text != nullptr) {
        ASSERT_EQ(presenter.Boxes().size(), 1u);
        EXPECT_EQ(presenter.Boxes()[0].text, GetParam().text);
        // Time-outs are titled differently from error answers, which use 提示.
        EXPECT_EQ(presenter.Boxes()[0].caption, "信息");
        EXPECT_EQ(presenter.Boxes()[0].type, static_cast<UINT>(MB_OK));
    } else {
        EXPECT_TRUE(presenter.Boxes().empty());
    }
    // Nothing is left waiting: a late answer matches nothing.
    for (int k = 0; k < static_cast<int>(EFundKind::Count); ++k)
        EXPECT_EQ(owner.data->RequestId(static_cast<EFundKind>(k)), 0u);
    // These two ids lie outside the kinds, so the loop above does not cover them.
    EXPECT_EQ(owner.data->m_orderId, 0u);
    EXPECT_EQ(owner.data->m_submitId, 0u);
    EXPECT_TRUE(owner.data->calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Mirelle, FundTimeout, ::testing::ValuesIn(kTimeouts),
                         [](const auto& info) { return std::string(info.param.name); });

using FundEvents = FundReqFixture;

TEST_F(FundEvents, ADocumentQuerysTimeOutWritesItsKindsTextIntoItsRecordAndShowsNothing)
{
    // The id is set by hand. The answered mark starts as TRUE so that the FALSE expected below
    // shows that the time-out cleared it.
    owner.data->m_requestItems[1].requestId = 40;
    owner.data->m_requestItems[1].answered = TRUE;
    owner.Deliver(*Timeout(40, owner.Hwnd()));
    const SRequestItem& item = owner.data->m_requestItems[1];
    // The record at index 1 is kind 2, and the time-out leaves that number as it was.
    EXPECT_EQ(item.kind, 2);
    EXPECT_EQ(item.requestId, 0u);
    EXPECT_EQ(item.answered, FALSE);
    // The record holds its text in GBK, so it is converted before it is compared with the UTF-8
    // literal.
    EXPECT_EQ(plat::GbkToUtf8(item.text.data()), "请求基金首次风险提示信息超时！");
    EXPECT_TRUE(presenter.Boxes().empty());
}

struct ErrorCase {
    const char* name;
    // Puts a request into the waiting state and returns its id. The case with 999 starts nothing,
    // so its error matches no kind.
    std::function<unsigned(LoggingFundReq&, ScriptedManager&)> send;  // the id the error answers
    const char* error;
    const char* box;
    UINT type;
};

// The order alone puts a sentence in front of the counter's reason, saying that it was already
// submitted. The other two show the reason as it came.
const ErrorCase kErrors[] = {
    {"orderGetsThePrefix",
     [](LoggingFundReq& d, ScriptedManager&) {
         d.m_orderId = 71;
         return 71u;
     },
     "资金不足", "委托已提交，证券系统返回的原因：\r\n资金不足", MB_ICONWARNING},
    {"aKindShowsTheTextAlone",
     [](LoggingFundReq& d, ScriptedManager& m) {
         d.RequestFundShares(nullptr);
         return m.sent.back().id;
     },
     "查询失败", "查询失败", MB_ICONWARNING},
    {"anUnknownIdShowsTheTextAlone", [](LoggingFundReq&, ScriptedManager&) { return 999u; }, "未知请求", "未知请求",
     MB_ICONWARNING},
};

TEST_F(FundEvents, AnErrorAnswerClearsItsIdAndShowsItsTextTitledPrompt)
{
    // The cases share one presenter and its boxes add up, so each round expects one more than the
    // round before.
    std::size_t shown = 0;
    for (const ErrorCase& c : kErrors) {
        SCOPED_TRACE(c.name);
        const unsigned id = c.send(*owner.data, manager);
        presenter.AnswerNextBox(IDOK);
        owner.Deliver(*ErrorAnswer(id, owner.Hwnd(), c.error));
        ASSERT_EQ(presenter.Boxes().size(), ++shown);
        EXPECT_EQ(presenter.Boxes().back().text, c.box);
        EXPECT_EQ(presenter.Boxes().back().caption, "提示");
        EXPECT_EQ(presenter.Boxes().back().type, c.type);
        EXPECT_EQ(owner.data->m_orderId, 0u);
        EXPECT_EQ(owner.data->RequestId(EFundKind::FundShares), 0u);
    }
    // An error answer runs none of the callbacks that a readable answer would.
    EXPECT_TRUE(owner.data->calls.empty());
}

TEST_F(FundEvents, AnswersNotMeantForTheWindowOrWithoutIdOrTooShortAreIgnored)
{
    owner.data->RequestFundCompanies();
    const unsigned id = Last().id;
    // A second real window: its events carry the matching id, yet they are not meant for the
    // owner.
    CWidgetWnd other;
    (void)other.CreateWidgetWindow(nullptr);
    owner.Deliver(*TextAnswer(id, other.GetSafeHwnd(), "417416", "tacode;01;"));
    owner.Deliver(*ErrorAnswer(id, other.GetSafeHwnd(), "别的窗口"));
    // Kinds that wait for nothing hold the id 0, so an event with id 0 must be dropped and not
    // matched to one of them.
    owner.Deliver(*TextAnswer(0, owner.Hwnd(), "417416", "tacode;01;"));
    owner.Deliver(*Timeout(0, owner.Hwnd()));
    // The id and the window are right here, but 7 bytes are too few for an answer.
    owner.Deliver(Event(KyvernEventAnswer, id, owner.Hwnd(), 2009, std::vector<BYTE>(7, 'x')));
    (void)owner.data->OnTradeEvent(nullptr);
    // The id has to survive all of these events, or the proper answer below would find no kind.
    EXPECT_EQ(owner.data->RequestId(EFundKind::FundCompanies), id);
    EXPECT_TRUE(presenter.Boxes().empty());
    Answer("417416", "tacode;01;");
    EXPECT_EQ(owner.data->calls, std::vector<std::string>{"fundCompanies"});
}

TEST_F(FundEvents, TheSubmissionIsConfirmedAndTheOrderAnswerHandedOver)
{
    owner.data->m_submitId = 50;
    presenter.AnswerNextBox(IDOK);
    // The arrival of the answer is enough for the submission: neither its function nor its table
    // is looked at.
    owner.Deliver(*TextAnswer(50, owner.Hwnd(), "whatever", "not read"));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "提交成功！");
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
    EXPECT_EQ(presenter.Boxes()[0].type, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(owner.data->m_submitId, 0u);

    owner.data->m_orderId = 51;
    owner.Deliver(*TextAnswer(51, owner.Hwnd(), "411001", "ordersno;8001;"));
    // The order answer reaches its callback as a table, from which the test class keeps the order
    // number.
    EXPECT_EQ(owner.data->orderTables, std::vector<std::string>{"8001"});
    owner.data->m_orderId = 52;
    presenter.AnswerNextBox(IDOK);
    // An order answer that cannot be read is reported in a box, unlike an unreadable list page,
    // which shows none. The id is cleared all the same, and calls keeps the one entry of order 51.
    owner.Deliver(*UnreadableAnswer(52, owner.Hwnd()));
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    EXPECT_EQ(presenter.Boxes()[1].text, "委托数据包解析失败！");
    EXPECT_EQ(owner.data->m_orderId, 0u);
    EXPECT_EQ(owner.data->calls, std::vector<std::string>{"order"});
}

TEST_F(FundEvents, TheWindowCancelsEveryOutstandingRequestWhenItCloses)
{
    owner.data->RequestFundShares(nullptr);
    owner.data->RequestCustomerInfo();
    owner.data->RequestFunds();
    // The order, the submission and the document queries keep their ids outside the kinds, so
    // closing has to cover these places as well.
    owner.data->m_orderId = 61;
    owner.data->m_submitId = 62;
    owner.data->m_requestItems[2].requestId = 63;
    std::vector<unsigned> expected;
    for (const SentRequest& sent : manager.sent)
        expected.push_back(sent.id);
    // The three requests really sent and the three ids set by hand make six.
    expected.insert(expected.end(), {61, 62, 63});
    owner.data.reset();
    // The order of cancelling does not matter, so both lists are sorted. Comparing them whole also
    // catches an id that was cancelled twice or left out.
    std::sort(manager.cancelled.begin(), manager.cancelled.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(manager.cancelled, expected);
}

}  // namespace
