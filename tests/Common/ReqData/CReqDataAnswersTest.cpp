// What the request part does with what arrives for its owner: answers, error answers,
// document answers and time-outs.
#include "Common/ReqData/CReqData.h"

#include "Common/ReqData/ReqDataTestKit.h"
#include "support/ScriptedPresenter.h"

#include <gtest/gtest.h>

using namespace reqdata_test;

namespace {

using Slot = unsigned LoggingReqData::*;

// Shared set-up for the routing tests. A test puts an id into a slot of owner.data, delivers an
// event that carries this id, and then looks at the logged calls, the slot, the requests the
// manager recorded and the boxes the presenter recorded. The manager is declared before the owner
// that takes its address, so it is built first and destroyed last.
class AnswerRouting : public ::testing::Test {
protected:
    // Delivers an event and keeps its bytes alive for what the answer operations kept.
    void Deliver(std::unique_ptr<Event> event)
    {
        owner.Deliver(*event);
        // Kept until the fixture goes, because a table filled from an answer may still be read
        // after Deliver returns.
        events.push_back(std::move(event));
    }

    ScriptedManager manager;
    OwnerWindow owner{&manager};
    ScriptedPresenter presenter;
    std::vector<std::unique_ptr<Event>> events;
};

// ---------------------------------------------------------------------------------------------
// Text answers reach the operation of their slot, and only with their own function number.

struct TextAnswerCase {
    const char* name;
    // A pointer to member lets one test body set and check whichever slot the row names.
    Slot slot;
    const char* function;
    const char* call;  // null: none
    // Tells whether the id is still in the slot after the answer; otherwise the slot must be 0.
    bool slotKept;
};

// A wrong function number suppresses the operation but does not treat the slots alike: the funds
// slot is cleared, whereas the order slot keeps its id. The stock maximum answer clears its slot
// without calling an operation. Maximum quantity accepts two function numbers, 410410 and 410614.
const TextAnswerCase kTextAnswers[] = {
    {"funds", &LoggingReqData::m_fundsId, "410502", "funds", false},
    {"fundsWrongFunction", &LoggingReqData::m_fundsId, "410503", nullptr, false},
    {"positions", &LoggingReqData::m_positionsId, "410504", "positions", false},
    {"security", &LoggingReqData::m_securityInfoId, "410203", "security", false},
    {"maxQuantityStock", &LoggingReqData::m_maxQuantityId, "410410", "maxQuantity", false},
    {"maxQuantityBeijing", &LoggingReqData::m_maxQuantityId, "410614", "maxQuantity", false},
    {"repoDays", &LoggingReqData::m_repoDaysId, "410462", "repoDays", false},
    {"reitsExpansion", &LoggingReqData::m_reitsExpansionId, "411091", "reits", false},
    {"fundTradeAttributes", &LoggingReqData::m_fundTradeAttributesId, "410205", "fundAttributes", false},
    {"stockMaximum", &LoggingReqData::m_stockMaxId, "410409", nullptr, false},
    {"orderWithAnotherFunction", &LoggingReqData::m_orderId, "410502", nullptr, true},
};

class TextAnswerRouting : public AnswerRouting, public ::testing::WithParamInterface<TextAnswerCase> {};

TEST_P(TextAnswerRouting, ReachesTheOperationOfItsSlot)
{
    (*owner.data).*(GetParam().slot) = 41;
    // One table serves all the rows: a header with the columns a and maxstkqty, then one row with
    // 1 and 500.
    Deliver(TextAnswer(41, owner.Hwnd(), GetParam().function, "a,maxstkqty;1,500;"));
    const std::vector<std::string> expected =
        GetParam().call != nullptr ? std::vector<std::string>{GetParam().call} : std::vector<std::string>{};
    // Comparing the whole list also catches a second operation being called for the same answer.
    EXPECT_EQ(owner.data->calls, expected);
    EXPECT_EQ((*owner.data).*(GetParam().slot), GetParam().slotKept ? 41u : 0u);
}

INSTANTIATE_TEST_SUITE_P(ReqData, TextAnswerRouting, ::testing::ValuesIn(kTextAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnswerRouting, AnswersForAnotherWindowOrWithoutManagerChangeNothing)
{
    owner.data->m_fundsId = 41;
    // The id and function number match here and the window alone differs, so the window check is
    // what must stop the answer.
    Deliver(TextAnswer(41, HwndFromValue(HandleValue(owner.Hwnd()) + 1000), "410502", "a;1;"));
    // From here on the window matches too, and the missing manager is the one reason left to
    // ignore the answer.
    owner.data->SetManager(nullptr);
    Deliver(TextAnswer(41, owner.Hwnd(), "410502", "a;1;"));
    EXPECT_TRUE(owner.data->calls.empty());
    EXPECT_EQ(owner.data->m_fundsId, 41u);
}

TEST_F(AnswerRouting, AnIdThatMatchesNoSlotIsIgnored)
{
    owner.data->m_fundsId = 41;
    Deliver(TextAnswer(42, owner.Hwnd(), "410502", "a;1;"));
    // Ids start at 1: an answer without one would otherwise match the idle positions slot.
    Deliver(TextAnswer(0, owner.Hwnd(), "410504", "a;1;"));
    EXPECT_TRUE(owner.data->calls.empty());
}

TEST_F(AnswerRouting, AnOperationThatAsksAgainKeepsItsNewRequest)
{
    // Funds are cleared after their operation: a request made from inside it must survive.
    struct Asker final : public LoggingReqData {
        using LoggingReqData::LoggingReqData;
        // Runs while the old answer is still being handled and puts a new id into m_fundsId.
        // Clearing the slot unconditionally afterwards would lose that request, and its answer
        // would match nothing.
        void OnFundsAnswer() override { RequestFunds(); }
    };
    Asker asker(&owner.window);
    asker.SetManager(&manager);
    asker.m_fundsId = 41;
    const auto answer = TextAnswer(41, owner.Hwnd(), "410502", "a;1;");
    // Handed to asker directly, since the fixture's Deliver goes through owner, whose data is a
    // different object.
    asker.OnTradeEvent(answer->Param(), 0);
    ASSERT_EQ(manager.sent.size(), 1u);
    // The slot must hold the id of the new request, neither 0 nor the answered 41.
    EXPECT_EQ(asker.m_fundsId, manager.sent[0].id);
}

TEST_F(AnswerRouting, SecurityAnswerReplacesTheTableAndSetsAutoFill)
{
    owner.data->m_autoFillPrice = 0;
    owner.data->m_securityInfoId = 5;
    Deliver(TextAnswer(5, owner.Hwnd(), "410203", SecurityTable("1", "600036")));
    EXPECT_EQ(owner.data->m_autoFillPrice, 1);
    EXPECT_TRUE(owner.data->HasSecurityInfo());
    owner.data->m_securityInfoId = 6;
    // The table has a header but no row. The answer still replaces the old table, so the window
    // cannot go on showing a security that was not found.
    Deliver(TextAnswer(6, owner.Hwnd(), "410203", "a;"));  // no such security: the old row goes
    EXPECT_FALSE(owner.data->HasSecurityInfo());
}

TEST_F(AnswerRouting, BinaryAnswersReachTheirOperationsWithTheirData)
{
    owner.data->m_quoteId = 3;
    owner.data->m_stockInterestListId = 4;
    owner.data->m_stockInterestUpdateId = 5;
    Deliver(BinaryAnswer(3, owner.Hwnd(), RequestKindQuote, 141));
    Deliver(BinaryAnswer(4, owner.Hwnd(), RequestKindStockInterestList, 61));
    Deliver(BinaryAnswer(5, owner.Hwnd(), RequestKindStockInterestUpdate, 20));
    // The number behind each name is the data size given to BinaryAnswer, which shows that the
    // operation received the data of its own answer.
    EXPECT_EQ(owner.data->calls, (std::vector<std::string>{"quote:141", "watchList:61", "watchUpdate:20"}));
    // The ids are unsigned and small, so a sum of 0 means that all three slots were cleared.
    EXPECT_EQ(owner.data->m_quoteId + owner.data->m_stockInterestListId + owner.data->m_stockInterestUpdateId, 0u);
}

// ---------------------------------------------------------------------------------------------
// Total market value and position-detail paging.

std::string DetailPage(int firstRow, int rows)
{
    // Each row counts towards the market value with 1.5, and its poststr carries the row number.
    // The poststr of a page's last row is what the next request must pass on, for example P100
    // after rows 1 to 100.
    std::string table = "stkcode,moneytype,mtkcalflag,mktval,poststr;";
    for (int r = firstRow; r < firstRow + rows; ++r)
        table += "600036,0,1,1.5,P" + std::to_string(r) + ";";
    return table;
}

TEST_F(AnswerRouting, PositionsCountOnlyYuanRowsThatAreCalculated)
{
    owner.data->m_positionsId = 9;
    // Rows count with moneytype 0 and mtkcalflag 1, here the first and the last: 100.25 + 0.75 =
    // 101. The 999 rows fail one condition each.
    Deliver(TextAnswer(9, owner.Hwnd(), "410504", "moneytype,mtkcalflag,mktval;0,1,100.25;1,1,999;0,0,999;0,1,0.75;"));
    EXPECT_DOUBLE_EQ(owner.data->m_totalMarketValue, 101.0);
    owner.data->m_positionsId = 10;
    // An answer without rows must reset the total; otherwise the 101 from before would remain.
    Deliver(TextAnswer(10, owner.Hwnd(), "410504", "moneytype,mtkcalflag,mktval;"));
    EXPECT_DOUBLE_EQ(owner.data->m_totalMarketValue, 0.0);
}

TEST_F(AnswerRouting, FullDetailPagesAskForTheNextAndTheLastPageAnswersOnce)
{
    owner.data->RequestPositionDetail(nullptr);
    // Each page is a request with an id of its own, so the answer has to use the id sent last.
    Deliver(TextAnswer(manager.sent.back().id, owner.Hwnd(), "410503", DetailPage(1, 100)));
    Deliver(TextAnswer(manager.sent.back().id, owner.Hwnd(), "410503", DetailPage(101, 100)));
    // 37 rows are fewer than a full page of 100, which ends the paging: no fourth request goes out
    // and the operation runs once for all three pages.
    Deliver(TextAnswer(manager.sent.back().id, owner.Hwnd(), "410503", DetailPage(201, 37)));
    ASSERT_EQ(manager.sent.size(), 3u);
    EXPECT_EQ(manager.sent[0].text, "detail:<null>");
    EXPECT_EQ(manager.sent[1].text, "detail:P100");
    EXPECT_EQ(manager.sent[2].text, "detail:P200");
    EXPECT_EQ(owner.data->calls, std::vector<std::string>{"detail"});
    // The row count includes the header, and the pages were joined into one table: 100 + 100 + 37
    // rows.
    EXPECT_EQ(owner.data->m_positionDetailTable->GetRowCount(), 1 + 237);
    EXPECT_DOUBLE_EQ(owner.data->m_totalMarketValue, 237 * 1.5);
    EXPECT_EQ(owner.data->m_positionDetailId, 0u);
}

TEST_F(AnswerRouting, APageWithoutNewRowsEndsThePaging)
{
    owner.data->RequestPositionDetail(nullptr);
    Deliver(TextAnswer(manager.sent.back().id, owner.Hwnd(), "410503", DetailPage(1, 100)));
    // 101 rows, but this page added none: no endless asking.
    Deliver(TextAnswer(manager.sent.back().id, owner.Hwnd(), "410503", "stkcode,moneytype,mtkcalflag,mktval,poststr;"));
    // The two requests are the first one and the one that followed the full page.
    EXPECT_EQ(manager.sent.size(), 2u);
    EXPECT_EQ(owner.data->calls, std::vector<std::string>{"detail"});
}

TEST_F(AnswerRouting, AFailedDetailPageStillAnswers)
{
    owner.data->RequestPositionDetail(nullptr);
    // The header names two columns but the row has one cell, so the page cannot be used. The
    // operation must run all the same, or the window would wait for an answer that no longer
    // comes.
    Deliver(TextAnswer(manager.sent.back().id, owner.Hwnd(), "410503", "a,b;1;"));
    EXPECT_EQ(owner.data->calls, std::vector<std::string>{"detail"});
}

// ---------------------------------------------------------------------------------------------
// Orders: the confirmation box, then the operation and the re-query.

TEST_F(AnswerRouting, OrderAnswerConfirmsThenAsksFundsAndPositionsAgain)
{
    owner.data->m_orderId = 12;
    // Scripted before the event is delivered, because the box opens while the answer is being
    // handled.
    presenter.AnswerNextBox(IDOK);
    Deliver(TextAnswer(12, owner.Hwnd(), "410411", "ordersno,orderid,ordergroup;1001,A77,9;"));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, " 委托成功：\r\n 委托序号：1001 \r\n 合同编号：A77 \r\n 委托批号：9 。");
    EXPECT_EQ(presenter.Boxes()[0].caption, "消息");
    EXPECT_EQ(presenter.Boxes()[0].type, MB_OK);
    EXPECT_EQ(presenter.Boxes()[0].owner, owner.Hwnd());
    EXPECT_EQ(owner.data->calls, std::vector<std::string>{"order"});
    // The order changes both funds and positions, so both are asked for again, in this order.
    ASSERT_EQ(manager.sent.size(), 2u);
    EXPECT_EQ(manager.sent[0].text, "funds");
    EXPECT_EQ(manager.sent[1].text, "positions");
    EXPECT_EQ(owner.data->m_orderId, 0u);
    // Back at 1 once the box is closed.
    EXPECT_EQ(owner.data->m_noBoxOpen, 1);
}

TEST_F(AnswerRouting, OrderAnswerWithoutRowsOnlyClearsTheSlot)
{
    owner.data->m_orderId = 12;
    // Switches off the re-query that the test above sees by default.
    owner.data->m_requeryAfterOrder = 0;
    Deliver(TextAnswer(12, owner.Hwnd(), "410611", "ordersno,orderid,ordergroup;"));
    // Without a row there are no order numbers to show, so neither the box nor the operation
    // follows, but the slot must still be freed.
    EXPECT_TRUE(presenter.Boxes().empty());
    EXPECT_TRUE(owner.data->calls.empty());
    EXPECT_EQ(owner.data->m_orderId, 0u);
}

// ---------------------------------------------------------------------------------------------
// Error answers: prefixes and the slots they clear.

struct ErrorCase {
    const char* name;
    Slot slot;
    const char* error;
    const char* box;  // null: no box
    // True for the slots that an error answer leaves alone; such a row expects no box either.
    bool slotKept;
};

// Most rows pair a slot with the prefix put before the service's text. The first-trade record is
// decided by the text itself: a success word or ErrCode=0 stays silent, a failure word opens the
// box, and a text with neither stays silent too. In the late failure row 49 digits come first, so
// the word starts at byte 49, just outside the part that is searched.
const ErrorCase kErrors[] = {
    {"order", &LoggingReqData::m_orderId, "资金不足", "委托已提交，证券系统返回的原因：\r\n资金不足", false},
    {"stockMaximum", &LoggingReqData::m_stockMaxId, "无此证券", "证券信息请求超时！无此证券", false},
    {"repoDays", &LoggingReqData::m_repoDaysId, "x", nullptr, false},
    {"positions", &LoggingReqData::m_positionsId, "x", nullptr, false},
    {"positionDetail", &LoggingReqData::m_positionDetailId, "x", nullptr, false},
    {"riskSign", &LoggingReqData::m_riskSignId, "未开通", "签署风险揭示书流水错误：未开通", false},
    {"customerProperty", &LoggingReqData::m_customerPropertyId, "无权限", "查询客户属性错误:无权限", false},
    {"firstTradeCheck", &LoggingReqData::m_firstTradeCheckId, "失败", "首次交易校验错误:失败", false},
    {"firstTradeRecordSucceeded", &LoggingReqData::m_firstTradeRecordId, "记录成功", nullptr, false},
    {"firstTradeRecordErrCodeZero", &LoggingReqData::m_firstTradeRecordId, "ErrCode=0;ok", nullptr, false},
    {"firstTradeRecordFailed", &LoggingReqData::m_firstTradeRecordId, "记录失败",
     "记录首次交易风险揭示书签署流水错误:记录失败", false},
    {"firstTradeRecordNeither", &LoggingReqData::m_firstTradeRecordId, "处理中", nullptr, false},
    // The words count only within the first 49 bytes of the text.
    {"firstTradeRecordFailureTooLate", &LoggingReqData::m_firstTradeRecordId,
     "0123456789012345678901234567890123456789012345678失败", nullptr, false},
    {"priceLimitStatus", &LoggingReqData::m_priceLimitStatusId, "未授权", "REITs价格风险警示授权错误:未授权", false},
    {"reitsExpansion", &LoggingReqData::m_reitsExpansionId, "x", nullptr, false},
    {"fundTradeAttributes", &LoggingReqData::m_fundTradeAttributesId, "x", nullptr, false},
    {"fundsIgnored", &LoggingReqData::m_fundsId, "x", nullptr, true},
    {"quoteIgnored", &LoggingReqData::m_quoteId, "x", nullptr, true},
    {"watchListIgnored", &LoggingReqData::m_stockInterestListId, "x", nullptr, true},
};

// A refused security lookup ends the lookup and hands its reason to the window, which may show
// it; the base shows no box.
TEST_F(AnswerRouting, ARefusedSecurityLookupEndsAndHandsItsReasonOn)
{
    owner.data->m_securityInfoId = 77;
    Deliver(ErrorAnswer(77, owner.Hwnd(), "无此证券"));
    EXPECT_EQ(owner.data->m_securityInfoId, 0u);
    // The reason arrives without a prefix, so the window can word its own message.
    EXPECT_EQ(owner.data->calls, std::vector<std::string>{"securityRefused:无此证券"});
    EXPECT_TRUE(presenter.Boxes().empty());
}

// An error answer to a document query ends that query with its text, and shows no box.
TEST_F(AnswerRouting, AnErrorAnswerToADocumentQueryBecomesItsTextWithoutBox)
{
    owner.data->m_fundSummaryId = 77;
    Deliver(ErrorAnswer(77, owner.Hwnd(), "x"));
    EXPECT_EQ(owner.data->m_fundSummaryId, 0u);
    EXPECT_EQ(owner.data->m_lastError, "x");
    EXPECT_TRUE(presenter.Boxes().empty());
}

class ErrorAnswerRouting : public AnswerRouting, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorAnswerRouting, ShowsItsPrefixAndClearsItsSlot)
{
    (*owner.data).*(GetParam().slot) = 77;
    // A reply is scripted just for the rows that expect a box.
    if (GetParam().box != nullptr)
        presenter.AnswerNextBox(IDOK);
    Deliver(ErrorAnswer(77, owner.Hwnd(), GetParam().error));
    EXPECT_EQ((*owner.data).*(GetParam().slot), GetParam().slotKept ? 77u : 0u);
    if (GetParam().box == nullptr) {
        EXPECT_TRUE(presenter.Boxes().empty());
        // Without a box the last error stays empty as well, whether the slot was cleared or kept.
        EXPECT_EQ(owner.data->m_lastError, "");
        return;
    }
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, GetParam().box);
    EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
    EXPECT_EQ(presenter.Boxes()[0].type, MB_ICONWARNING);
    // The last error holds the same text as the box, prefix included.
    EXPECT_EQ(owner.data->m_lastError, GetParam().box);
}

INSTANTIATE_TEST_SUITE_P(ReqData, ErrorAnswerRouting, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnswerRouting, MaxQuantityErrorHandsOverAnEmptyTable)
{
    owner.data->m_maxQuantityId = 8;
    Deliver(ErrorAnswer(8, owner.Hwnd(), "超出范围"));
    EXPECT_EQ(owner.data->calls, std::vector<std::string>{"maxQuantity"});
    // The outer list has one entry for the one call, and that entry is an empty table. The window
    // still hears that its request has ended, but gets no quantities.
    EXPECT_EQ(owner.data->maxQuantityTables, std::vector<std::vector<std::string>>{{}});
    EXPECT_TRUE(presenter.Boxes().empty());
}

// ---------------------------------------------------------------------------------------------
// Time-outs: the text table, and the slots that stay set.

struct TimeoutCase {
    const char* name;
    Slot slot;
    // Doubles as the switch between the two outcomes: a text means that the slot is cleared, null
    // that it keeps its id.
    const char* text;  // null: nothing happens and the slot stays
    bool box;          // false: the text becomes the last error only
};

// The two rows with a text but no box end their request quietly and leave the text in m_lastError.
// The rows ending in Stays keep their id, so an answer that comes after the time-out can still be
// matched.
const TimeoutCase kTimeouts[] = {
    {"positions", &LoggingReqData::m_positionsId, "请求持仓信息超时！", true},
    {"positionDetail", &LoggingReqData::m_positionDetailId, "请求持仓明细超时！", true},
    {"funds", &LoggingReqData::m_fundsId, "请求资金超时", true},
    {"repoDays", &LoggingReqData::m_repoDaysId, "请求回购资金占用天数超时!", true},
    {"riskSign", &LoggingReqData::m_riskSignId, "签署风险揭示书流水超时！", true},
    {"customerProperty", &LoggingReqData::m_customerPropertyId, "查询客户属性超时", true},
    {"firstTradeCheck", &LoggingReqData::m_firstTradeCheckId, "首次交易校验超时", true},
    {"firstTradeRecord", &LoggingReqData::m_firstTradeRecordId, "记录首次交易风险揭示书签署流水号", true},
    {"priceLimitStatus", &LoggingReqData::m_priceLimitStatusId, "REITs基金涨跌幅状态", true},
    {"fundSummary", &LoggingReqData::m_fundSummaryId, "基金概要信息超时!", true},
    {"fundAttachment", &LoggingReqData::m_fundAttachmentId, "基金产品附件信息超时!", true},
    {"reitsExpansion", &LoggingReqData::m_reitsExpansionId, "查询基础设施基金扩募交易超时!", false},
    {"fundTradeAttributes", &LoggingReqData::m_fundTradeAttributesId, "查询基金申购赎回交易属性超时!", false},
    {"quoteStays", &LoggingReqData::m_quoteId, nullptr, false},
    {"securityStays", &LoggingReqData::m_securityInfoId, nullptr, false},
    {"maxQuantityStays", &LoggingReqData::m_maxQuantityId, nullptr, false},
    {"orderStays", &LoggingReqData::m_orderId, nullptr, false},
    {"stockMaximumStays", &LoggingReqData::m_stockMaxId, nullptr, false},
    {"watchListStays", &LoggingReqData::m_stockInterestListId, nullptr, false},
    {"watchUpdateStays", &LoggingReqData::m_stockInterestUpdateId, nullptr, false},
};

class TimeoutRouting : public AnswerRouting, public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(TimeoutRouting, ShowsItsTextOrKeepsTheSlot)
{
    (*owner.data).*(GetParam().slot) = 55;
    if (GetParam().box)
        presenter.AnswerNextBox(IDOK);
    // The event carries an id and a window but no slot name, so the text has to follow from which
    // slot holds 55.
    Deliver(Timeout(55, owner.Hwnd()));
    if (GetParam().text == nullptr) {
        EXPECT_EQ((*owner.data).*(GetParam().slot), 55u);
        EXPECT_TRUE(presenter.Boxes().empty());
        return;
    }
    EXPECT_EQ((*owner.data).*(GetParam().slot), 0u);
    if (GetParam().box) {
        ASSERT_EQ(presenter.Boxes().size(), 1u);
        EXPECT_EQ(presenter.Boxes()[0].text, GetParam().text);
        // Time-outs use another caption and box type than error answers, which show a warning.
        EXPECT_EQ(presenter.Boxes()[0].caption, "信息");
        EXPECT_EQ(presenter.Boxes()[0].type, MB_OK);
    } else {
        EXPECT_TRUE(presenter.Boxes().empty());
        EXPECT_EQ(owner.data->m_lastError, GetParam().text);
    }
}

INSTANTIATE_TEST_SUITE_P(ReqData, TimeoutRouting, ::testing::ValuesIn(kTimeouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnswerRouting, ALateQuoteAfterItsTimeoutIsStillDelivered)
{
    owner.data->m_quoteId = 3;
    Deliver(Timeout(3, owner.Hwnd()));
    // The time-out left id 3 in the quote slot, so the late answer still finds its operation.
    // Clearing quotes on time-out would discard it.
    Deliver(BinaryAnswer(3, owner.Hwnd(), RequestKindQuote, 141));
    EXPECT_EQ(owner.data->calls, std::vector<std::string>{"quote:141"});
}

TEST_F(AnswerRouting, ADroppedRequestKeepsItsSlot)
{
    owner.data->m_fundsId = 3;
    // The id, window and request kind all fit the funds slot; the event kind alone must keep it
    // from being cleared.
    const Event dropped(KyvernEventDropped, 3, owner.Hwnd(), RequestKindTextTable, {});
    owner.Deliver(dropped);
    EXPECT_EQ(owner.data->m_fundsId, 3u);
}

// ---------------------------------------------------------------------------------------------
// Document answers (15001): the payload parsed as a text answer, or the status text.

TEST_F(AnswerRouting, DocumentAnswerFillsItsTable)
{
    owner.data->m_fundSummaryId = 31;
    // The payload ends the answer without a terminator: the part adds one for the parser.
    Deliver(DocumentAnswer(31, owner.Hwnd(), 0, "FUN=ZEZO.S710069&TBL_OUT=ATT_CON,VERSION;/doc/a.pdf,3;"));
    EXPECT_EQ(owner.data->m_fundSummaryId, 0u);
    EXPECT_EQ(owner.data->m_lastError, "");
    // Row 0 is the header, so row 1 is the first row of data.
    EXPECT_STREQ(owner.data->m_fundSummaryTable.GetValue(1, "ATT_CON"), "/doc/a.pdf");
    // Document answers fill their table without calling one of the logged operations.
    EXPECT_TRUE(owner.data->calls.empty());
}

TEST_F(AnswerRouting, DocumentAnswerOfAnotherFunctionIsAMismatch)
{
    owner.data->m_fundSummaryId = 31;
    owner.data->m_fundAttachmentId = 32;
    // The function number belongs to the summary query, but the id belongs to the attachment
    // query. The id picks the slot, so the attachment query ends with the mismatch text and the
    // summary query goes on waiting.
    Deliver(DocumentAnswer(32, owner.Hwnd(), 0, "FUN=ZEZO.S710069&TBL_OUT=ATT_CON;x;"));
    EXPECT_EQ(owner.data->m_lastError, "功能号解析不匹配");
    EXPECT_EQ(owner.data->m_fundAttachmentId, 0u);
    EXPECT_EQ(owner.data->m_fundSummaryId, 31u);
}

TEST_F(AnswerRouting, DocumentErrorBecomesTheStatusText)
{
    owner.data->m_fundAttachmentId = 32;
    // The code is the service's unsigned number.
    Deliver(DocumentAnswer(32, owner.Hwnd(), -3, "文档不存在"));
    // -3 as an unsigned 32-bit number is 4294967296 - 3 = 4294967293.
    EXPECT_EQ(owner.data->m_lastError, "ErrCode=4294967293;文档不存在");
    EXPECT_EQ(owner.data->m_fundAttachmentId, 0u);
}

TEST_F(AnswerRouting, DocumentStatusTextIsCutAt300Bytes)
{
    owner.data->m_fundAttachmentId = 32;
    Deliver(DocumentAnswer(32, owner.Hwnd(), 7, std::string(200, 'x') + std::string(100, '\0') + "tail"));
    // The text ends at its first zero byte, so the tail behind the zeros does not appear, although
    // 10 + 200 bytes are still below the limit.
    EXPECT_EQ(owner.data->m_lastError, "ErrCode=7;" + std::string(200, 'x'));
    owner.data->m_fundAttachmentId = 33;
    std::string chinese;
    for (int i = 0; i < 200; ++i)
        chinese += "错";
    Deliver(DocumentAnswer(33, owner.Hwnd(), 7, chinese));
    // "ErrCode=7;" is 10 bytes; 145 double-byte characters fill the other 290.
    EXPECT_EQ(owner.data->m_lastError, "ErrCode=7;" + chinese.substr(0, 145 * 3));
}

TEST_F(AnswerRouting, DocumentAnswerWithoutDataChangesNothing)
{
    owner.data->m_fundSummaryId = 31;
    owner.data->m_lastError = "before";
    Deliver(
        std::make_unique<Event>(KyvernEventAnswer, 31, owner.Hwnd(), RequestKindBinaryDocument, std::vector<BYTE>{}));
    // An answer without even a status cannot end the query, so both the slot and the earlier error
    // text must stay as they were.
    EXPECT_EQ(owner.data->m_fundSummaryId, 31u);
    EXPECT_EQ(owner.data->m_lastError, "before");
}

}  // namespace
