// The requests of the request part: what goes out, when nothing does, and what its
// destruction cancels.
#include "Common/ReqData/CReqData.h"

#include "Common/ReqData/ReqDataTestKit.h"
#include "Common/ReqData/SQuoteRequestBody.h"
#include "Common/ReqData/STradeStockInterestItem.h"
#include "Common/Request/CRequestTable.h"
#include "support/ScriptedPresenter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace reqdata_test;

namespace {

// Checks requests at the moment they leave: nothing is answered here, so the tests read what
// reached the manager and which ids the part kept. The manager is declared before the owner that
// points to it, and so outlives the part.
class RequestPart : public ::testing::Test {
protected:
    // Sets both the security row, which supplies the market, and the current code; some requests
    // need both. A failed ASSERT leaves only this helper, not the test that called it.
    void LoadSecurity(const std::string& market, const std::string& code)
    {
        ASSERT_TRUE(owner.data->m_securityTable.Parse(plat::Utf8ToGbk(SecurityTable(market, code))));
        owner.data->SetSecurityCode(code);
    }

    ScriptedManager manager;
    OwnerWindow owner{&manager};
    ScriptedPresenter presenter;
};

// ---------------------------------------------------------------------------------------------
// Text requests: the exact request text of each, into its slot.

struct TextRequestCase {
    const char* name;
    std::function<void(LoggingReqData&)> send;
    std::string text;
    // The member in which the part must keep the id of this request.
    unsigned LoggingReqData::*slot;
};

// Empty inputs keep their place between the commas: in ",,600000,,100," market and stklevel are
// empty, stkcode is 600000, poststr is empty, rowcount is 100 and stktype is empty. Where a call
// passes no security, 508000 and market 1 come from LoadSecurity. The "u" of the price limit
// request only decides whether it is sent and does not appear in the text.
const TextRequestCase kTextRequests[] = {
    {"securityInfo", [](LoggingReqData& d) { d.RequestSecurityInfo("600000"); },
     "FUN=410203&TBL_IN=market,stklevel,stkcode,poststr,rowcount,stktype;,,600000,,100,;",
     &LoggingReqData::m_securityInfoId},
    {"currentSecurityInfo", [](LoggingReqData& d) { d.RequestCurrentSecurityInfo(); },
     "FUN=410203&TBL_IN=market,stklevel,stkcode,poststr,rowcount,stktype;,,508000,,100,;",
     &LoggingReqData::m_securityInfoId},
    {"repoDays", [](LoggingReqData& d) { d.RequestRepoDays("204001", "1"); },
     "FUN=410462&TBL_IN=stkcode,market;204001,1;", &LoggingReqData::m_repoDaysId},
    {"reitsExpansion", [](LoggingReqData& d) { d.RequestReitsExpansionParams(); },
     "FUN=411091&TBL_IN=stkcode,posstr,qrynum;508000,,1;", &LoggingReqData::m_reitsExpansionId},
    {"fundTradeAttributes", [](LoggingReqData& d) { d.RequestFundTradeAttributes(); },
     "FUN=410205&TBL_IN=market,stkcode,posstr,qryrec;1,508000,,1;", &LoggingReqData::m_fundTradeAttributesId},
    {"priceLimitStatus", [](LoggingReqData& d) { d.RequestPriceLimitStatus("508000", "1", "u"); },
     "FUN=410214&TBL_IN=market,stkcode;1,508000;", &LoggingReqData::m_priceLimitStatusId},
};

class TextRequest : public RequestPart, public ::testing::WithParamInterface<TextRequestCase> {};

TEST_P(TextRequest, SendsItsTextIntoItsSlot)
{
    LoadSecurity("1", "508000");
    GetParam().send(*owner.data);
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(manager.sent[0].code, RequestKindTextTable);
    EXPECT_EQ(manager.sent[0].text, GetParam().text);
    EXPECT_EQ(manager.sent[0].reply, owner.Hwnd());
    // The slot must hold the very id the manager gave out, since destruction cancels by what the
    // slots hold.
    EXPECT_EQ((*owner.data).*(GetParam().slot), manager.sent[0].id);
}

INSTANTIATE_TEST_SUITE_P(ReqData, TextRequest, ::testing::ValuesIn(kTextRequests),
                         [](const auto& info) { return std::string(info.param.name); });

// The state builds up from call to call, so the order matters. The list is checked once at the
// end: a failure says that some call sent, not which one.
TEST_F(RequestPart, RequestsWithoutTheirPreconditionsSendNothing)
{
    LoggingReqData& d = *owner.data;
    d.RequestPriceLimitStatus("508000", "1", "a");  // only the REITs stock type asks
    d.RequestCurrentSecurityInfo();                 // no code
    d.SetSecurityCode("60000");
    d.RequestCurrentSecurityInfo();  // 5 characters
    d.RequestReitsExpansionParams();
    d.RequestQuote();  // no security row
    manager.hasAccount = false;
    // A full six-character code again, so the code's length cannot be what stops the calls that
    // follow.
    d.SetSecurityCode("600000");
    d.RequestSecurityInfo("600000");
    d.RequestStockInterestList();
    d.SetManager(nullptr);
    d.RequestFunds();
    d.RequestPositions();
    EXPECT_TRUE(manager.sent.empty());
}

TEST_F(RequestPart, SendTableRequestAnswersWhatTheSendAnswered)
{
    CRequestTable table("410999");
    unsigned slot = 0;
    manager.sendResult = FALSE;
    EXPECT_FALSE(owner.data->SendTableRequest(&table, &slot, &manager.Account(), owner.Hwnd()));
    manager.sendResult = TRUE;
    // The send would succeed now, so the FALSE comes from the missing account.
    EXPECT_FALSE(owner.data->SendTableRequest(&table, &slot, nullptr, owner.Hwnd()));
    EXPECT_TRUE(owner.data->SendTableRequest(&table, &slot, &manager.Account(), owner.Hwnd()));
    EXPECT_EQ(slot, manager.sent.back().id);
}

// A slot holds one id. Sending again without cancelling would overwrite the older id, and
// destruction could no longer cancel it. Of the four requests sent, numbers 0 and 2 are therefore
// cancelled, and the positions slot ends with the id of number 1.
TEST_F(RequestPart, PositionsAndReitsRequestsCancelTheOutstandingOneFirst)
{
    LoadSecurity("1", "508000");
    owner.data->RequestPositions();
    owner.data->RequestPositions();
    owner.data->RequestReitsExpansionParams();
    owner.data->RequestReitsExpansionParams();
    ASSERT_EQ(manager.sent.size(), 4u);
    EXPECT_EQ(manager.cancelled, (std::vector<unsigned>{manager.sent[0].id, manager.sent[2].id}));
    EXPECT_EQ(owner.data->m_positionsId, manager.sent[1].id);
}

// ---------------------------------------------------------------------------------------------
// Quotes: the 17-byte body by the security's market.

struct QuoteCase {
    const char* name;
    const char* market;
    const char* tag;  // null: no request
};

const QuoteCase kQuotes[] = {
    {"shenzhenMain", "0", "SZHQ"},   {"shenzhenSecond", "2", "SZHQ"}, {"shanghaiMain", "1", "SHHQ"},
    {"shanghaiSecond", "3", "SHHQ"}, {"beijing", "B", "BJHQ"},        {"otherMarket", "6", nullptr},
};

class QuoteRequest : public RequestPart, public ::testing::WithParamInterface<QuoteCase> {};

TEST_P(QuoteRequest, SendsTheTagOfTheMarketAndTheCode)
{
    LoadSecurity(GetParam().market, "600036");
    owner.data->RequestQuote();
    // With no request sent there is no first element to read, so the case ends here.
    if (GetParam().tag == nullptr) {
        EXPECT_TRUE(manager.sent.empty());
        return;
    }
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(manager.sent[0].code, RequestKindQuote);
    // The tag fills bytes 0 to 3 and the code bytes 4 to 9; the remaining 7 of the 17 bytes must
    // be zero.
    std::vector<BYTE> expected(17, 0);
    std::memcpy(expected.data(), GetParam().tag, 4);
    std::memcpy(expected.data() + 4, "600036", 6);
    EXPECT_EQ(manager.sent[0].body, expected);
    EXPECT_EQ(owner.data->m_quoteId, manager.sent[0].id);
}

INSTANTIATE_TEST_SUITE_P(ReqData, QuoteRequest, ::testing::ValuesIn(kQuotes),
                         [](const auto& info) { return std::string(info.param.name); });

// Tag and code are arguments here, so no security row is loaded. A zero tag and a five-character
// code are each refused with their own text, and only the third call sends.
TEST_F(RequestPart, QuoteForAGivenTagChecksItsInputs)
{
    std::string error;
    EXPECT_FALSE(owner.data->RequestQuoteFor(0, "600036", &error));
    EXPECT_EQ(error, "请检查相关数据项！");
    EXPECT_FALSE(owner.data->RequestQuoteFor(kQuoteTagShanghai, "60003", &error));
    EXPECT_EQ(error, "股票代码长度不正确！");
    EXPECT_TRUE(owner.data->RequestQuoteFor(kQuoteTagBeijing, "830799", &error));
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(std::string(manager.sent[0].body.begin(), manager.sent[0].body.begin() + 10), "BJHQ830799");
}

TEST_F(RequestPart, NoQuoteWhileTheOwnerIsHidden)
{
    LoadSecurity("1", "600036");
    // The security is loaded and its market has a quote tag, so the hidden window is the only
    // thing left to stop the request.
    owner.window.GetWidget()->hide();
    owner.data->RequestQuote();
    EXPECT_TRUE(manager.sent.empty());
}

// ---------------------------------------------------------------------------------------------
// Maximum quantity: the function follows the market; the login record comes from the combo.

struct MaxQuantityCase {
    const char* name;
    const char* market;
    const char* function;  // null: the box "该功能不支持当前市场!"
};

// Markets 6, 7 and B go to 410614, the other served ones to 410410. Both functions take the same
// input columns, so the expected text differs only in function number and market.
const MaxQuantityCase kMaxQuantity[] = {
    {"shenzhen", "0", "410410"},   {"shanghai", "1", "410410"},    {"shanghaiFund", "5", "410410"},
    {"marketA", "A", "410410"},    {"marketJ", "J", "410410"},     {"marketS", "S", "410410"},
    {"thirdBoard", "6", "410614"}, {"thirdBoardB", "7", "410614"}, {"beijing", "B", "410614"},
    {"unserved", "9", nullptr},
};

class MaxQuantityRequest : public RequestPart, public ::testing::WithParamInterface<MaxQuantityCase> {};

TEST_P(MaxQuantityRequest, AsksTheFunctionOfTheMarket)
{
    LoadSecurity(GetParam().market, "600036");
    // Control 1010 holds the index of the login record: 1 picks the second, whose 0123456789 and
    // 880002 appear in the expected text.
    owner.items.selections[1010] = 1;
    if (GetParam().function == nullptr)
        presenter.AnswerNextBox(IDOK);
    // With 0 as the price field, the price is the last argument, 12.50.
    owner.data->RequestMaxQuantity(1010, 0, "B", "12.50");
    if (GetParam().function == nullptr) {
        EXPECT_TRUE(manager.sent.empty());
        ASSERT_EQ(presenter.Boxes().size(), 1u);
        EXPECT_EQ(presenter.Boxes()[0].text, "该功能不支持当前市场!");
        EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
        // The box is shown without an owner window.
        EXPECT_EQ(presenter.Boxes()[0].owner, kNullHwnd);
        return;
    }
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(manager.sent[0].text, std::string("FUN=") + GetParam().function +
                                        "&TBL_IN=market,secuid,fundid,stkcode,bsflag,bankcode,price;" +
                                        GetParam().market + ",0123456789,880002,600036,B,,12.50;");
    EXPECT_EQ(owner.data->m_maxQuantityId, manager.sent[0].id);
}

INSTANTIATE_TEST_SUITE_P(ReqData, MaxQuantityRequest, ::testing::ValuesIn(kMaxQuantity),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequestPart, MaxQuantityTakesThePriceFieldAndNeedsAValidSelection)
{
    LoadSecurity("1", "600036");
    owner.data->RequestMaxQuantity(1010, 0, "B", "1");  // no selection
    owner.items.selections[1010] = 2;                   // one past the login records
    owner.data->RequestMaxQuantity(1010, 0, "B", "1");
    EXPECT_TRUE(manager.sent.empty());
    // Index 0 is the first login record, which gives A123456789 and 880001 below.
    owner.items.selections[1010] = 0;
    owner.items.texts[1020] = "9.87";
    // Field 1020 is named, so its text 9.87 is sent and the argument "1" is not.
    owner.data->RequestMaxQuantity(1010, 1020, "S", "1");
    ASSERT_EQ(manager.sent.size(), 1u);
    EXPECT_EQ(manager.sent[0].text, "FUN=410410&TBL_IN=market,secuid,fundid,stkcode,bsflag,bankcode,price;"
                                    "1,A123456789,880001,600036,S,,9.87;");
}

// ---------------------------------------------------------------------------------------------
// Watched securities.

TEST_F(RequestPart, WatchedListAndUpdateBodies)
{
    owner.data->RequestStockInterestList();
    const STradeStockInterestItem items[] = {{"600036", "1"}, {"000001", "0"}};
    owner.data->UpdateStockInterest(items, 1);
    // An empty list sends nothing, so two requests are expected from three calls.
    owner.data->UpdateStockInterest({}, 1);
    ASSERT_EQ(manager.sent.size(), 2u);
    EXPECT_EQ(manager.sent[0].code, RequestKindStockInterestList);
    EXPECT_EQ(manager.sent[0].body, std::vector<BYTE>(16, 0));
    EXPECT_EQ(manager.sent[1].code, RequestKindStockInterestUpdate);
    // A 21-byte head is followed by 41 bytes per item: 21 + 2 * 41 = 103 bytes, and the second
    // item starts at 21 + 41 = 62. Byte 1 is the number of items. In each item the six-character
    // code stands at offset 0 and the market at offset 7, with a zero byte between them; whatever
    // is not set below must be zero.
    std::vector<BYTE> expected(21 + 2 * 41, 0);
    expected[0] = 1;
    expected[1] = 2;
    std::memcpy(expected.data() + 21, "600036", 6);
    expected[21 + 7] = '1';
    std::memcpy(expected.data() + 62, "000001", 6);
    expected[62 + 7] = '0';
    EXPECT_EQ(manager.sent[1].body, expected);
}

// ---------------------------------------------------------------------------------------------
// Destruction cancels what is still out.

TEST_F(RequestPart, DestructionCancelsEveryOutstandingRequestInItsOrder)
{
    LoggingReqData& d = *owner.data;
    // The expected order of cancelling, written as pointers to the slots. A slot added to the part
    // belongs here at the place where the destructor cancels it.
    unsigned LoggingReqData::*const order[] = {
        &LoggingReqData::m_fundsId,
        &LoggingReqData::m_positionsId,
        &LoggingReqData::m_quoteId,
        &LoggingReqData::m_securityInfoId,
        &LoggingReqData::m_maxQuantityId,
        &LoggingReqData::m_orderId,
        &LoggingReqData::m_repoDaysId,
        &LoggingReqData::m_positionDetailId,
        &LoggingReqData::m_stockInterestListId,
        &LoggingReqData::m_stockInterestUpdateId,
        &LoggingReqData::m_stockMaxId,
        &LoggingReqData::m_priceLimitStatusId,
        &LoggingReqData::m_fundSummaryId,
        &LoggingReqData::m_fundAttachmentId,
        &LoggingReqData::m_reitsExpansionId,
        &LoggingReqData::m_fundTradeAttributesId,
        &LoggingReqData::m_riskSignId,
        &LoggingReqData::m_firstTradeCheckId,
        &LoggingReqData::m_firstTradeRecordId,
        &LoggingReqData::m_customerPropertyId,
    };
    std::vector<unsigned> expected;
    unsigned id = 1;
    // Ids 1 to 20 follow the array, so the list of cancelled ids shows a skipped slot as well as a
    // swapped pair.
    for (auto slot : order) {
        d.*slot = id;
        expected.push_back(id++);
    }
    d.m_stockMaxId = 0;  // idle slots are left alone
    // Index 10 is m_stockMaxId, which had id 11, so 1 to 10 and 12 to 20 remain. A slot inserted
    // ahead of it in the array shifts this index.
    expected.erase(expected.begin() + 10);
    owner.data.reset();
    EXPECT_EQ(manager.cancelled, expected);
}

// The scripted manager still exists and could record a cancel, but the part has let go of it:
// destruction must cope with a null manager while a slot is still filled.
TEST_F(RequestPart, DestructionWithoutManagerCancelsNothing)
{
    owner.data->m_fundsId = 7;
    owner.data->SetManager(nullptr);
    owner.data.reset();
    EXPECT_TRUE(manager.cancelled.empty());
}

TEST_F(RequestPart, SecurityFieldsReadTheFirstRow)
{
    std::string value = "old";
    // Without a row the output is emptied rather than left as it was, so a caller cannot go on
    // with an old value.
    owner.data->GetSecurityField(&value, "market");
    EXPECT_EQ(value, "");
    EXPECT_FALSE(owner.data->HasSecurityInfo());
    LoadSecurity("1", "600036");
    owner.data->GetSecurityField(&value, "market");
    EXPECT_EQ(value, "1");
    EXPECT_TRUE(owner.data->HasSecurityInfo());
    // A row alone is not enough: this one has a code but an empty name and no market column. The
    // text is plain ASCII, which is the same in GBK, so it needs no conversion.
    ASSERT_TRUE(owner.data->m_securityTable.Parse("stkcode,stkname;600036,;"));
    EXPECT_FALSE(owner.data->HasSecurityInfo());
}

}  // namespace
