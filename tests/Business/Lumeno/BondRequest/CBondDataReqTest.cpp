// The bond request part: the texts and bodies it sends, where answers, errors and time-outs go,
// and the pages of its three long queries.
#include "Business/Lumeno/BondRequest/BondPaging.h"
#include "Business/Lumeno/LumenoTestKit.h"
#include "Common/ReqData/STradeStockInterestItem.h"
#include "Common/Utility/LittleEndian.h"
#include "support/ScriptedPresenter.h"

#include <gtest/gtest.h>

namespace {

using namespace lumeno_test;

// The members are built in their order and destroyed in reverse. The manager must stay ahead of
// the owner, which is given its address.
class BondDataReq : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A copy of the record, so the changes count only once SetLoginRecord puts it back.
        SKyvernAccountRecord first = manager.Account().LoginRecord(0);
        first.branchCode = "0101";
        // Cut to 32 bits this would become 705032705, so the texts that expect 5000000001 also
        // prove that the account keeps its full width.
        first.fundAccount = 5000000001LL;  // above 32 bits
        manager.Account().SetLoginRecord(0, first);
    }

    // Needs at least one sent request, since back() on an empty vector is undefined. Tests that
    // may have sent nothing check the size first.
    [[nodiscard]] const SentRequest& Last() const { return manager.sent.back(); }

    LumenoTestManager manager;
    ScriptedPresenter presenter;
    BondOwner owner{&manager};
};

// The request joins three sources: market and code from the security table's row, the shareholder
// from the combo's selection, and the price from the edit's text.
TEST_F(BondDataReq, MaxQuantityTakesTheSecurityRowTheChosenShareholderAndThePriceAsTyped)
{
    // The table is filled directly and no security query is sent, so the maximum quantity request
    // is the only one counted. The text is converted to GBK before it is parsed.
    ASSERT_TRUE(owner.data->m_securityTable.Parse(plat::Utf8ToGbk(SecurityTable("1", "019547"))));
    owner.items.selections[CBondDataReq::kShareholderComboId] = 0;
    owner.items.texts[CBondDataReq::kPriceEditId] = "100.5";
    owner.data->RequestMaxQuantity(1, "0B");
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(Last().text, "FUN=410410&TBL_IN=market,secuid,fundid,stkcode,bsflag,price;"
                           "1,A123456789,5000000001,019547,0B,100.5;");
    // The id of the sent request is kept in the query's slot, and the later answer, error or
    // time-out is matched by it.
    EXPECT_EQ(owner.data->m_maxQuantityId, Last().id);

    // No row, a row past the table, a selection that names no login record: nothing goes out.
    owner.data->RequestMaxQuantity(0, "0B");
    // Rows count from 1, so 0 and 2 are the nearest values outside a table of one row.
    owner.data->RequestMaxQuantity(2, "0B");
    // From here the row is valid again, so what stops the request is the selection: first an index
    // without a login record, then no selection at all.
    owner.items.selections[CBondDataReq::kShareholderComboId] = 2;
    owner.data->RequestMaxQuantity(1, "0B");
    owner.items.selections.clear();
    owner.data->RequestMaxQuantity(1, "0B");
    EXPECT_EQ(manager.sent.size(), 1u);
}

// Each text is compared whole, because a row's values are matched to the named columns by
// position. An unused column keeps its comma, and a dropped one would shift the values after it.
TEST_F(BondDataReq, UnexpiredReposCarryTheBranchAndTheWholeFundAccount)
{
    // A null cursor asks for the first page and leaves poststr empty. The 100 before it is the
    // page size, which the paging tests fill exactly.
    owner.data->RequestUnexpiredRepos(nullptr);
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(Last().text, "FUN=410545&TBL_IN=orgid,fundid,market,secuid,stkcode,datetype,begindate,enddate,qryflag,"
                           "count,poststr;0101,5000000001,,,,,,,1,100,;");
    // A given cursor goes into poststr, the last column. Cursors() below depends on that place.
    owner.data->RequestStandardBonds("p100");
    EXPECT_EQ(Last().text, "FUN=410574&TBL_IN=market,fundid,secuid,stkcode,qryflag,count,poststr;,,,,1,100,p100;");
    owner.data->RequestSecurityInfo("019547");
    EXPECT_EQ(Last().text, "FUN=410203&TBL_IN=market,stklevel,stkcode,poststr,rowcount,stktype;,,019547,,,;");
    owner.data->RequestTodayIssues();
    EXPECT_EQ(Last().text, "FUN=411549&TBL_IN=market,stkcode,issuedate;,,;");
    owner.data->RequestRepoDays("204001", "1");
    EXPECT_EQ(Last().text, "FUN=410462&TBL_IN=stkcode,market;204001,1;");
}

TEST_F(BondDataReq, NothingIsSentWithoutAnAccountWithLoginRecordsOrWithoutAnOwner)
{
    // The account is still there but has no login record to take values from. The step after it
    // removes the account itself.
    manager.ResetAccount(0);
    owner.data->RequestSecurityInfo("019547");
    owner.data->RequestUnexpiredRepos(nullptr);
    owner.data->RequestStandardBonds(nullptr);
    owner.data->RequestTodayIssues();
    EXPECT_TRUE(manager.sent.empty());
    manager.hasAccount = false;
    owner.data->RequestRepoDays("204001", "1");
    owner.data->RequestStockInterestList();
    EXPECT_TRUE(manager.sent.empty());

    // It gets the manager but no owner, unlike owner.data, so an answer would have no window to go
    // to.
    LoggingBondReq orphan;
    orphan.SetManager(&manager);
    manager.hasAccount = true;
    orphan.RequestFunds();
    orphan.RequestStockInterestList();
    EXPECT_TRUE(manager.sent.empty());
}

// The market chooses the tag: 0 and 2 share one, 1 and 3 share the other, and other markets or an
// empty one send no quote request.
struct SQuoteCase {
    const char* name;
    const char* market;
    const char* tag;  // null: nothing is sent
};

// The parameter comes through WithParamInterface because BondDataReq is already a gtest Test.
// TestWithParam would bring in a second Test base.
class BondQuoteBody : public BondDataReq, public ::testing::WithParamInterface<SQuoteCase> {};

TEST_P(BondQuoteBody, IsTheServiceTagAndTheZeroFilledCode)
{
    owner.data->RequestQuote("019547", GetParam().market);
    if (GetParam().tag == nullptr) {
        EXPECT_TRUE(manager.sent.empty());
        return;
    }
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(Last().code, 502);
    // Four bytes of tag, six of code and seven that must stay zero make 17. The whole body is
    // compared, so stray bytes behind the code would fail.
    std::vector<BYTE> expected(17, 0);
    std::memcpy(expected.data(), GetParam().tag, 4);
    std::memcpy(expected.data() + 4, "019547", 6);
    EXPECT_EQ(Last().body, expected);
    EXPECT_EQ(owner.data->m_quoteId, Last().id);
}

INSTANTIATE_TEST_SUITE_P(Markets, BondQuoteBody,
                         ::testing::Values(SQuoteCase{"shenzhenA", "0", "SZHQ"}, SQuoteCase{"shanghaiA", "1", "SHHQ"},
                                           SQuoteCase{"shenzhenB", "2", "SZHQ"}, SQuoteCase{"shanghaiB", "3", "SHHQ"},
                                           SQuoteCase{"market5", "5", nullptr}, SQuoteCase{"beijing", "B", nullptr},
                                           SQuoteCase{"noMarket", "", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// An update is a head of 21 bytes followed by 41 bytes for each item. Byte 0 carries the second
// argument and bytes 1 to 4 the count.
TEST_F(BondDataReq, WatchListBodiesAreSixteenZerosAndTheUpdateWithItsCountAtByteOne)
{
    owner.data->RequestStockInterestList();
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(Last().code, 7001);
    EXPECT_EQ(Last().body, std::vector<BYTE>(16, 0));

    const STradeStockInterestItem one("019547", "1");
    owner.data->UpdateStockInterest({&one, 1}, 0);
    std::vector<BYTE> expected(21 + 41, 0);
    // The count starts at an odd offset and is little-endian, so it is written bytewise and not
    // through an integer pointer.
    le::Put32(expected.data() + 1, 1);
    std::memcpy(expected.data() + 21, "019547", 6);
    // The market sits 7 bytes into the item, although the code has only 6 characters. The byte
    // between them stays zero.
    expected[21 + 7] = '1';
    EXPECT_EQ(Last().code, 7002);
    EXPECT_EQ(Last().body, expected);

    // The middle item is too long in both texts. With overlong texts between two normal items, a
    // spill would show in its own zero bytes or in the item after it.
    const STradeStockInterestItem three[] = {STradeStockInterestItem("019547", "1"),
                                             STradeStockInterestItem("1234567", "123"),
                                             STradeStockInterestItem("128001", "0")};
    owner.data->UpdateStockInterest(three, 1);
    // Three items make 21 + 3 × 41 = 144 bytes. They start at 21, 62 and 103, the offsets used
    // below.
    expected.assign(21 + 3 * 41, 0);
    expected[0] = 1;
    le::Put32(expected.data() + 1, 3);
    std::memcpy(expected.data() + 21, "019547", 6);
    expected[21 + 7] = '1';
    // Texts are cut to their fields: code 6, market 2.
    std::memcpy(expected.data() + 62, "123456", 6);
    std::memcpy(expected.data() + 62 + 7, "12", 2);
    std::memcpy(expected.data() + 103, "128001", 6);
    expected[103 + 7] = '0';
    EXPECT_EQ(Last().body, expected);

    // An empty list sends nothing at all, not even a head with a count of 0.
    const std::size_t before = manager.sent.size();
    owner.data->UpdateStockInterest({}, 0);
    EXPECT_EQ(manager.sent.size(), before);
}

TEST_F(BondDataReq, AnAcceptedOrderShowsItsNumberAndAnsweredQueriesReachTheirOperations)
{
    // The slot is set by hand, so no order has to be sent first. The answer only needs to carry
    // the same id.
    owner.data->m_orderId = 900;
    // The reply must be queued before the delivery, because the box opens while the answer is
    // being handled.
    presenter.AnswerNextBox(IDOK);
    // The row holds two numbers, and the message must show ordersno, 7788, and not orderid.
    owner.Deliver(*TextAnswer(900, owner.Hwnd(), "410411", "ordersno,orderid;7788,A1;"));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "委托已提交，合同号是7788。");
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
    EXPECT_EQ(owner.data->m_orderId, 0u);

    owner.data->RequestFunds();
    owner.Deliver(*TextAnswer(owner.data->m_fundsId, owner.Hwnd(), "410502", "fundid,fundavl;1,100;"));
    owner.data->RequestRepoDays("204001", "1");
    // Another function's answer is not the query's: the slot clears, the operation is not called.
    owner.Deliver(*TextAnswer(owner.data->m_repoDaysId, owner.Hwnd(), "410203", "a;1;"));
    // The slot is cleared although the function does not match, so the query does not stay open
    // after a wrong answer.
    EXPECT_EQ(owner.data->m_repoDaysId, 0u);
    owner.data->RequestQuote("019547", "1");
    owner.Deliver(*BinaryAnswer(owner.data->m_quoteId, owner.Hwnd(), 502, 141));
    owner.data->RequestStockInterestList();
    owner.Deliver(*BinaryAnswer(owner.data->m_watchListId, owner.Hwnd(), 7001, 20));
    // The list is exact and in order. The repo days answer is missing from it, which proves that
    // its operation was not called, and the numbers are the lengths of the binary answers.
    EXPECT_EQ(owner.data->calls, (std::vector<std::string>{"order", "funds", "quote:141", "watchList:20"}));
    EXPECT_EQ(owner.data->m_watchListId, 0u);
}

// Queries fail quietly: the slot is cleared and no box opens. Only a refused order brings its
// reason to the user, and only the order and the two watch list requests report a time-out.
TEST_F(BondDataReq, OnlyTheOrderRefusalIsShownAndOnlyThreeTimeoutsSpeak)
{
    owner.data->m_orderId = 900;
    presenter.AnswerNextBox(IDOK);
    owner.Deliver(*ErrorAnswer(900, owner.Hwnd(), "资金不足"));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "委托已提交，证券系统返回的原因：\r\n资金不足");
    // MB_ICONWARNING has two bits, each of which is another icon by itself. The masked value is
    // therefore compared with the whole constant and not just with zero.
    EXPECT_EQ(presenter.Boxes()[0].type & MB_ICONWARNING, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_TRUE(owner.data->calls.empty());

    // A query's error clears its slot and says nothing.
    owner.data->RequestFunds();
    owner.Deliver(*ErrorAnswer(owner.data->m_fundsId, owner.Hwnd(), "查询失败"));
    EXPECT_EQ(owner.data->m_fundsId, 0u);

    owner.data->RequestSecurityInfo("019547");
    owner.Deliver(*Timeout(owner.data->m_securityId, owner.Hwnd()));
    EXPECT_EQ(owner.data->m_securityId, 0u);
    // Still the single box of the refused order, so neither the failed funds query nor this
    // time-out opened one.
    EXPECT_EQ(presenter.Boxes().size(), 1u);

    struct STimeoutCase {
        unsigned LoggingBondReq::*slot;
        const char* text;
    };
    const STimeoutCase cases[] = {{&LoggingBondReq::m_orderId, "委托请求超时！"},
                                  {&LoggingBondReq::m_watchListId, "用户关注信息查询超时!"},
                                  {&LoggingBondReq::m_watchUpdateId, "用户修改关注信息超时!"}};
    // The same id can serve each round because the time-out clears the slot it hit. If 950 stayed
    // in an earlier slot, the next time-out could match that one and show its text.
    for (const STimeoutCase& c : cases) {
        (*owner.data).*c.slot = 950;
        presenter.AnswerNextBox(IDOK);
        owner.Deliver(*Timeout(950, owner.Hwnd()));
        EXPECT_EQ((*owner.data).*c.slot, 0u);
        EXPECT_EQ(presenter.Boxes().back().text, c.text);
        EXPECT_EQ(presenter.Boxes().back().caption, "信息");
    }
    // One box from the refusal and three from the time-outs.
    EXPECT_EQ(presenter.Boxes().size(), 4u);
}

TEST_F(BondDataReq, ASecondSecurityQueryCancelsTheFirstWhoseLateAnswerIsDropped)
{
    owner.data->RequestSecurityInfo("019547");
    // Must be read before the second request, which puts its own id into the same slot.
    const unsigned first = owner.data->m_securityId;
    owner.data->RequestSecurityInfo("128001");
    EXPECT_EQ(manager.cancelled, std::vector<unsigned>{first});
    // The cancelled id is in no slot any more, so the answer is dropped even though its function
    // and its table are valid.
    owner.Deliver(*TextAnswer(first, owner.Hwnd(), "410203", SecurityTable("1", "019547")));
    EXPECT_TRUE(owner.data->calls.empty());
    owner.Deliver(*TextAnswer(owner.data->m_securityId, owner.Hwnd(), "410203", SecurityTable("0", "128001")));
    EXPECT_EQ(owner.data->calls, std::vector<std::string>{"security"});
    // The first data row holds the second code, so the late answer did not reach the table either.
    EXPECT_STREQ(owner.data->SecurityTable().GetValue(1, "stkcode"), "128001");
}

// Three queries are open and three ids are cancelled, so idle slots cause no cancel. The slots
// must also return to 0, the value of a query that is not waiting.
TEST_F(BondDataReq, CancelAllRequestsCancelsEveryOutstandingId)
{
    owner.data->RequestFunds();
    owner.data->RequestStandardBonds(nullptr);
    owner.data->RequestStockInterestList();
    owner.data->CancelAllRequests();
    EXPECT_EQ(manager.cancelled.size(), 3u);
    EXPECT_EQ(owner.data->m_fundsId + owner.data->m_standardBondId + owner.data->m_watchListId, 0u);
}

// The three paged queries: what each asks, and the slot its pages go to.
struct SPagedCase {
    // Member pointers let one set of paging tests run over the three queries. A further paged
    // query needs only a row in the table below, if its cursor is the last column of its text.
    const char* name;
    const char* function;
    void (CBondDataReq::*request)(const char*);
    unsigned LoggingBondReq::*slot;
    const char* callback;
};

const SPagedCase kPagedCases[] = {
    {"standardBonds", "410574", &CBondDataReq::RequestStandardBonds, &LoggingBondReq::m_standardBondId,
     "standardBonds"},
    {"unexpiredRepos", "410545", &CBondDataReq::RequestUnexpiredRepos, &LoggingBondReq::m_unexpiredRepoId,
     "unexpiredRepos"},
    {"positionDetail", "410503", &CBondDataReq::RequestPositionDetail, &LoggingBondReq::m_positionDetailId, "detail"},
};

// The cursor each request of the case went out with ("" for the first page).
std::vector<std::string> Cursors(const std::vector<SentRequest>& sent)
{
    std::vector<std::string> cursors;
    for (const SentRequest& request : sent) {
        // The position detail query is recorded as "detail:" and its cursor, not as a request
        // text. A null cursor is written there as "<null>" and is turned into the empty one the
        // other queries show.
        if (request.text.rfind("detail:", 0) == 0) {
            const std::string cursor = request.text.substr(7);
            cursors.push_back(cursor == "<null>" ? "" : cursor);
        } else {
            // The cursor is what follows the last comma: a text ending in "1,100,p100;" gives
            // "p100;", and a first page gives just ";".
            cursors.push_back(request.text.substr(request.text.rfind(',') + 1, std::string::npos));
            cursors.back().pop_back();  // the row's ';'
        }
    }
    return cursors;
}

class BondPages : public BondDataReq, public ::testing::WithParamInterface<SPagedCase> {
protected:
    // The ->* operator does not work on the smart pointer itself, hence get().
    void Start() { (owner.data.get()->*GetParam().request)(nullptr); }
    void AnswerPage(const std::string& rows)
    {
        // The slot is read anew for each page, since a follow-up page goes out as a request of its
        // own with its own id.
        owner.Deliver(*TextAnswer((*owner.data).*GetParam().slot, owner.Hwnd(), GetParam().function, rows));
    }
    [[nodiscard]] std::vector<std::string> Answered(int rows) const
    {
        // One entry holding the total row count. Comparing the whole list with it also shows that
        // the operation is called once at the end and not for each page.
        return {std::string(GetParam().callback) + ":" + std::to_string(rows)};
    }
};

// The first two pages have 100 rows, so each leads to another request with its last row's cursor.
// The third has 50 and ends the sequence with 100 + 100 + 50 = 250 rows.
TEST_P(BondPages, FullPagesAskOnUntilAShortOne)
{
    Start();
    AnswerPage(PageRows(1, 100));
    AnswerPage(PageRows(101, 100));
    AnswerPage(PageRows(201, 50));
    EXPECT_EQ(Cursors(manager.sent), (std::vector<std::string>{"", "p100", "p200"}));
    EXPECT_EQ(owner.data->calls, Answered(250));
}

// When the total is an exact multiple of 100, the last full page looks like any other. One more
// request is needed, and its answer has a header but no rows.
TEST_P(BondPages, AnEmptyPageAfterAFullOneEndsTheSequence)
{
    Start();
    AnswerPage(PageRows(1, 100));
    AnswerPage("stkcode,market,poststr;");
    EXPECT_EQ(manager.sent.size(), 2u);
    EXPECT_EQ(owner.data->calls, Answered(100));
}

// The second request went out with p100 and its page ends at p100 again, so no third one follows.
// The repeated rows stay in the table, which makes 200.
TEST_P(BondPages, ACursorThatDoesNotMoveEndsTheSequence)
{
    Start();
    AnswerPage(PageRows(1, 100));
    // The counter answers the same cursor again: asking with it would never end.
    AnswerPage(PageRows(1, 100));
    EXPECT_EQ(Cursors(manager.sent), (std::vector<std::string>{"", "p100"}));
    EXPECT_EQ(owner.data->calls, Answered(200));
}

// The short first page already ended its sequence, so calls holds two entries and the last one
// counts. A table that was not emptied would report 50 rows there.
TEST_P(BondPages, AFreshQueryStartsAnEmptyTable)
{
    Start();
    AnswerPage(PageRows(1, 30));
    Start();
    AnswerPage(PageRows(1, 20));
    EXPECT_EQ(owner.data->calls.back(), Answered(20).front());
}

INSTANTIATE_TEST_SUITE_P(Queries, BondPages, ::testing::ValuesIn(kPagedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The arguments are the rows held before the page, the table with the page added, the page size
// and the cursor last asked with. A cursor comes back only if the page was full, its last row has
// a cursor and that cursor differs from the last one.
TEST(BondPaging, NextPageCursorFollowsFullPagesThatMoveOn)
{
    CTextTable table;
    ASSERT_TRUE(table.Parse(PageRows(1, 2)));
    // Two rows were added to none and the page size is 2, so the page is full and the last row's
    // p2 is next. With a size of 3 the same page is short.
    EXPECT_EQ(NextPageCursor(0, table, 2, ""), "p2");
    EXPECT_EQ(NextPageCursor(0, table, 3, ""), std::nullopt);
    EXPECT_EQ(NextPageCursor(0, table, 2, "p2"), std::nullopt);
    EXPECT_EQ(NextPageCursor(3, table, 2, ""), std::nullopt);  // the page added nothing
    ASSERT_TRUE(table.Parse("stkcode,poststr;1,;2,;"));
    EXPECT_EQ(NextPageCursor(0, table, 2, ""), std::nullopt);  // no cursor
}

}  // namespace
