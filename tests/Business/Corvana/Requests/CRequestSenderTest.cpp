// Sending and cancelling through the manager: size, vetting, the head of every text request,
// the ordered quantity, and cancels that reach the channel a request went out on.
#include "Business/Corvana/Requests/CRequestSender.h"

#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Requests/CTerminalRecord.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Common/Records/SBizRequestHead.h"
#include "Services/Settings/CSettings.h"
#include "support/FakeClockScope.h"
#include "support/HexBytes.h"
#include "support/LocalTimes.h"
#include "support/ScriptedPresenter.h"

#include <gtest/gtest.h>

#include <set>

using namespace central_test;

namespace {

constexpr HWND kReplyWnd = HwndFromValue(4711);

// The buffer is 728 bytes longer than the text: "FUN=410502" has 10 characters, so its buffer
// measures 738, the length a test below passes by hand.
std::vector<BYTE> Text(const std::string& text)
{
    return MakeTextRequestBuffer(text);
}

class Sending : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixed because the local time ends up in the terminal text of a filled head, here as
        // 20260302093000.
        clock.Clock().SetLocalTime(LocalTimeAt(2026, 3, 2, 9, 30, 0));
        // The login's version, which a settings file read before may have left, goes into the
        // terminal text: these heads are the ones without it.
        g_strLoginVersion.clear();
        // Only the type at offset 0 and the internet address at offset 3 are given, so port, local
        // address, card and disk come out as NA in the expected head.
        std::copy_n("PC", 2, channel.terminalInfo.begin());
        std::copy_n("203.0.113.9", 11, channel.terminalInfo.begin() + 3);
        object.SetTradeView(&view);
        // The two records differ in customer number, branch and certificate, so a head filled from
        // the wrong one shows: record 0 carries 880001, record 1 carries 990002.
        LogIn("100200300", &channel,
              {AnswerRecord("1", "A100", 100200300, 880001, "0001", "CERT-A"),
               AnswerRecord("0", "S100", 100200300, 990002, "0002", "CERT-B")});
    }

    // Sets the login parameters first and then adopts the channel with the answer's records. The
    // password is made from the account, so the password in a head tells which login it belongs
    // to. A failed ASSERT leaves only this helper, but when SetUp was the caller gtest then skips
    // the test body.
    void LogIn(const std::string& account, CRecordingChannel* on, const std::vector<SKyvernAccountRecord>& records)
    {
        object.LoginParam().SetLoginKind("Z");
        object.LoginParam().SetAccount(account);
        object.LoginParam().SetPassword("pw-" + account);
        const std::vector<char> bytes = AnswerBytes(records);
        ASSERT_TRUE(object.AdoptLoggedInChannel(on, bytes.data(), static_cast<int>(records.size())));
    }

    // Code 2015 marks a text request, whose text is vetted and whose head is filled on the way
    // out; tests that want neither pass another code, such as 503. Without an id slot of the
    // caller's, the id goes into a local that is dropped.
    BOOL Send(const std::vector<BYTE>& buffer, int code = 2015, unsigned* id = nullptr)
    {
        unsigned local = 0;
        return object.Manager()->SendRequestDefault(id != nullptr ? id : &local, code, buffer.data(),
                                                    static_cast<unsigned>(buffer.size()), kReplyWnd);
    }

    FakeClockScope clock;
    ScriptedPresenter presenter;
    // The object holds a plain pointer to the view, so the view is declared before it: members go
    // in reverse order, and the object goes first.
    CStandInTradeView view;
    // The object releases its channels when it goes: they outlive it.
    CRecordingChannel channel;
    CRecordingChannel other;
    CCorvanaObject object;
};

// The id written to the caller is the one the channel gave, which is what a later cancel needs.
// SendRequestDefault supplies the 30 seconds, while SendRequest takes the time-out as its last
// argument.
TEST_F(Sending, HandsTheRequestToTheCurrentChannelWithThirtySecondsAndWritesItsId)
{
    unsigned id = 0;
    ASSERT_TRUE(Send(Text("FUN=410502&TBL_IN=fundid;;"), 2015, &id));
    ASSERT_EQ(channel.sent.size(), 1u);
    EXPECT_EQ(id, channel.sent[0].id);
    EXPECT_EQ(channel.sent[0].functionCode, 2015);
    EXPECT_EQ(channel.sent[0].replyWnd, kReplyWnd);
    EXPECT_EQ(channel.sent[0].timeoutSeconds, 30);
    ASSERT_TRUE(object.Manager()->SendRequest(&id, 2015, Text("FUN=410502").data(), 738, kReplyWnd, 7));
    EXPECT_EQ(channel.sent[1].timeoutSeconds, 7);
}

// The bound is inclusive: 200 * 1024 = 204,800 bytes pass and one byte more is refused. Code 502
// is used since these bytes are no request text.
TEST_F(Sending, TakesBuffersUpTo204800BytesAndRefusesLargerOnesWithABox)
{
    std::vector<BYTE> buffer(204'800, 0);
    buffer[0] = 1;
    EXPECT_TRUE(Send(buffer, 502));
    EXPECT_TRUE(presenter.Boxes().empty());

    buffer.push_back(0);
    // The answer has to be queued before the send, because the box opens inside that call.
    presenter.AnswerNextBox(IDOK);
    unsigned id = 77;
    EXPECT_FALSE(Send(buffer, 502, &id));
    // A refused send leaves the caller's slot as it was; 77 is a value that a written id or a
    // reset to zero would replace.
    EXPECT_EQ(id, 77u);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    // The text says that the request packet is too long, under the caption "Error". Its owner is
    // the reply window, whereas the vetting warnings belong to the trading view.
    EXPECT_EQ(presenter.Boxes()[0].text, "请求数据包太长！");
    EXPECT_EQ(presenter.Boxes()[0].caption, "错误");
    EXPECT_EQ(presenter.Boxes()[0].owner, kReplyWnd);
    EXPECT_EQ(presenter.Boxes()[0].type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(channel.sent.size(), 1u);
}

// One request text and what becomes of it. A row with sent false and no box is a silent refusal.
// The name becomes part of the gtest name, so it must be unique and made of letters, digits and
// underscores only.
struct VettingCase {
    const char* name;
    std::string text;
    bool sent;
    const char* box;  // the warning shown, or null
};

// The code lookup shows only for 410611 orders of market B with a side that is known: 830999 is
// refused with S, yet goes out with the flag 0X or with market 6. The flag 0B passes here only
// with the known code 430047. A missing TBL_IN key refuses the order, and the key is
// case-sensitive, but a table that cannot be read does not hold it back. The order with two rows
// goes out although the code table lacks 430048 of its second row.
const VettingCase kVetting[] = {
    {"noKeyValuePair", "410502", false, nullptr},
    {"otherFunction", "FUN=410502&TBL_IN=fundid;;", true, nullptr},
    {"orderWithoutTable", "FUN=410611&X=1", false, nullptr},
    {"orderWithTheTableKeyInLowerCase", "FUN=410611&tbl_in=market;B;", false, nullptr},
    {"orderWithAnUnreadableTable", "FUN=410611&TBL_IN=market,stkcode", true, nullptr},
    {"orderWithTwoDataRows", "FUN=410611&TBL_IN=market,stkcode,bsflag,qty;B,430047,B,100;B,430048,B,100;", true,
     nullptr},
    {"beijingBuyOfAKnownCode", "FUN=410611&TBL_IN=market,stkcode,bsflag,qty;B,430047,0B,100;", true, nullptr},
    {"beijingSellOfAnUnknownCode", "FUN=410611&TBL_IN=market,stkcode,bsflag,qty;B,830999,S,100;", false,
     "无此证券代码！\r\nstrcode=830999 market=B"},
    {"beijingFlagOfNeitherSide", "FUN=410611&TBL_IN=market,stkcode,bsflag,qty;B,830999,0X,100;", true, nullptr},
    {"otherMarketUnknownCode", "FUN=410611&TBL_IN=market,stkcode,bsflag,qty;6,830999,B,100;", true, nullptr},
};

class Vetting : public Sending, public ::testing::WithParamInterface<VettingCase> {};

TEST_P(Vetting, FollowsTheTable)
{
    const VettingCase& c = GetParam();
    // The code table the downloads keep, with the one Beijing code the table knows.
    ASSERT_EQ(object.Downloads().CodeTable().TakeAnswer(0, CodeTableAnswerBody("BJHQ", {{"430047"}})), 1u);
    // Queued only for rows that expect a box, so that the number of boxes checked below matches
    // the script.
    if (c.box != nullptr)
        presenter.AnswerNextBox(IDOK);
    unsigned id = 0;
    EXPECT_EQ(Send(Text(c.text), 2015, &id), c.sent ? TRUE : FALSE);
    EXPECT_EQ(channel.sent.size(), c.sent ? 1u : 0u);
    // The slot starts at 0 and the channel's ids start at 1, so a value other than 0 means that an
    // id was written.
    EXPECT_EQ(id != 0, c.sent);
    ASSERT_EQ(presenter.Boxes().size(), c.box != nullptr ? 1u : 0u);
    if (c.box != nullptr) {
        EXPECT_EQ(presenter.Boxes()[0].text, c.box);
        EXPECT_EQ(presenter.Boxes()[0].caption, "提示");
        EXPECT_EQ(presenter.Boxes()[0].owner, view.GetHwnd());
        EXPECT_EQ(presenter.Boxes()[0].type & MB_ICONMASK, MB_ICONWARNING);
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, Vetting, ::testing::ValuesIn(kVetting),
                         [](const auto& info) { return std::string(info.param.name); });

// The same code 430047 that passes in the table above is refused here, because no code table
// answer has been taken: an empty table knows no code at all.
TEST_F(Sending, WithoutACodeTableEveryBeijingOrderIsRefused)
{
    presenter.AnswerNextBox(IDOK);
    EXPECT_FALSE(Send(Text("FUN=410611&TBL_IN=market,stkcode,bsflag,qty;B,430047,B,100;")));
}

TEST_F(Sending, IsRefusedWithoutATradingViewOrABuffer)
{
    object.SetTradeView(nullptr);
    EXPECT_FALSE(Send(Text("FUN=410502"), 502));
    // The view is put back first, so the second refusal can come only from the null buffer, whose
    // stated length of 10 is not zero.
    object.SetTradeView(&view);
    unsigned id = 0;
    EXPECT_FALSE(object.Manager()->SendRequestDefault(&id, 502, nullptr, 10, kReplyWnd));
    EXPECT_TRUE(channel.sent.empty());
}

// Sending overwrites whatever head the caller prepared. The buffer first gets 990002 from record
// 1, which is read back to prove the fill worked, and the sent body must then carry 880001 from
// record 0, with the text behind the head unchanged.
TEST_F(Sending, TheHeadOfATextRequestAlwaysComesFromLoginRecordZeroOfTheCurrentAccount)
{
    std::vector<BYTE> buffer = Text("FUN=410502");
    // A caller filled the head from record 1 before.
    object.Manager()->FillRequestHeader(reinterpret_cast<char*>(buffer.data()),
                                        object.GetCurrentAccount()->LoginRecordBytes(1).data());
    SBizRequestHead before;
    ASSERT_TRUE(ReadBizRequestHead(buffer, before));
    EXPECT_EQ(before.customerId, 990002);

    ASSERT_TRUE(Send(buffer));
    SBizRequestHead head;
    ASSERT_TRUE(ReadBizRequestHead(channel.sent[0].body, head));
    EXPECT_EQ(head.customerId, 880001);
    EXPECT_EQ(head.branchCode, "0001");
    EXPECT_EQ(head.customerCert, "CERT-A");
    EXPECT_EQ(head.password, "pw-100200300");
    EXPECT_NE(head.terminalText.find(";100200300;OS="), std::string::npos) << head.terminalText;
    EXPECT_EQ(RequestTextOf(channel.sent[0].body), "FUN=410502");
}

// The buffer starts as 0xEE, so the zeros expected between the fields prove that the fill clears
// the whole 707 bytes and not just the places it writes text to.
TEST_F(Sending, FillsTheHeadByteForByteFromTheAccountTheRecordAndTheTerminalRecord)
{
    std::vector<BYTE> buffer(707 + 20, 0xEE);
    object.Manager()->FillRequestHeader(reinterpret_cast<char*>(buffer.data()),
                                        object.GetCurrentAccount()->LoginRecordBytes(0).data());

    std::vector<BYTE> expected(707, 0);
    // The customer number is eight bytes, lowest first: 880001 is 0x0D6D81, hence 81 6d 0d and
    // five zeros.
    const auto custid = FromHex("81 6d 0d 00 00 00 00 00");  // 880001
    std::copy(custid.begin(), custid.end(), expected.begin());
    PutAt(expected, 8, "0001");
    PutAt(expected, 13, "pw-100200300");
    PutAt(expected, 46, "203.0.113.9");
    PutAt(expected, 317, "0001");
    PutAt(expected, 322, "CERT-A");
    // The terminal text starts at 451 and the head ends at 707, which leaves 256 bytes: at most
    // 255 characters and the closing zero.
    PutAt(expected, 451, "PC;IIP=203.0.113.9;IPORT=NA;LIP=NA;MAC=NA;HD=NA;100200300;OS=;20260302093000");
    EXPECT_EQ(ToHex(buffer.data(), 707), ToHex(expected));
    // The length and everything behind the head are the sender's.
    EXPECT_EQ(std::count(buffer.begin() + 707, buffer.end(), BYTE{0xEE}), 20);
    // Filling a head has a side effect: it also stores the current fund account in the object's
    // own terminal record.
    EXPECT_EQ(object.TerminalRecord().Text(terminal_record_field::kFundAccount), "100200300");
}

// The 42 bytes are far fewer than the 707 of a head, so a fill for this code would write past the
// end of the body.
TEST_F(Sending, OtherFunctionCodesGoOutUntouched)
{
    const std::vector<BYTE> body(42, 0x5A);
    ASSERT_TRUE(Send(body, 503));
    EXPECT_EQ(channel.sent[0].body, body);
}

// With nobody logged in there is no account to take a password from. The 800 bytes cover the whole
// head and more, so a single byte written to it would lower the count.
TEST_F(Sending, TheHeadFillWithoutACurrentAccountLeavesTheBufferAlone)
{
    CCorvanaObject empty;
    std::vector<BYTE> buffer(800, 0xEE);
    const std::vector<BYTE> record(782, 0);
    empty.Manager()->FillRequestHeader(reinterpret_cast<char*>(buffer.data()), record.data());
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), BYTE{0xEE}), 800);
}

// Only the order with one row counts: its 300 stays the total after an order with two rows of 200
// and after a 410502 query that also has a qty column. Then 300 - 500 would be -200, which is held
// at 0.
TEST_F(Sending, CountsTheQuantityOfOrdersAndNeverGoesBelowZero)
{
    ASSERT_TRUE(Send(Text("FUN=410411&TBL_IN=market,stkcode,bsflag,qty;1,600000,B,300;")));
    ASSERT_TRUE(Send(Text("FUN=410411&TBL_IN=market,stkcode,bsflag,qty;1,600000,B,200;1,600001,B,200;")));
    ASSERT_TRUE(Send(Text("FUN=410502&TBL_IN=qty;900;")));
    EXPECT_EQ(object.Requests().OpenOrderQuantity(), 300);
    ASSERT_TRUE(Send(Text("FUN=410411&TBL_IN=market,stkcode,bsflag,qty;1,600000,B,-500;")));
    EXPECT_EQ(object.Requests().OpenOrderQuantity(), 0);
}

// A cancel carries nothing but an id, and here two requests on different channels share it. The
// later request is the one found, and its cancel goes to the channel remembered for it, not to
// that of the account selected at the time.
TEST_F(Sending, ACancelAfterAnAccountSwitchReachesTheChannelTheRequestWentOutOn)
{
    unsigned first = 0;
    ASSERT_TRUE(Send(Text("FUN=410502"), 2015, &first));
    LogIn("100200400", &other, {AnswerRecord("1", "A400", 100200400)});
    unsigned second = 0;
    ASSERT_TRUE(Send(Text("FUN=410502"), 2015, &second));
    ASSERT_EQ(other.sent.size(), 1u);
    // Both channels count from 1: the two requests carry the same id.
    ASSERT_EQ(first, second);

    object.SetCurrAccSel(0);
    unsigned cancel = second;
    object.Manager()->CancelRequest(&cancel);
    EXPECT_TRUE(channel.cancelled.empty());
    EXPECT_EQ(other.cancelled, std::vector<unsigned>{second});
    EXPECT_EQ(cancel, second);  // the caller clears its own slot

    object.Manager()->CancelRequest(&cancel);  // known no more: nothing
    EXPECT_EQ(other.cancelled.size(), 1u);
}

// A released channel must not be called again, so its requests are forgotten with it. The cancel
// must not fall back to the account's new channel either, where the same number could name another
// request.
TEST_F(Sending, RequestsOfAReleasedChannelAreNotCancelledAnywhere)
{
    unsigned id = 0;
    ASSERT_TRUE(Send(Text("FUN=410502"), 2015, &id));
    // The same fund account logs in again: its old channel is released.
    LogIn("100200300", &other, {AnswerRecord("1", "A100", 100200300)});
    EXPECT_EQ(channel.releases, 1);
    object.Manager()->CancelRequest(&id);
    EXPECT_TRUE(channel.cancelled.empty());
    EXPECT_TRUE(other.cancelled.empty());
}

// The memory of sent requests is bounded: kCapacity later sends push the oldest out, and
// cancelling it then does nothing. The loop drops its ids, so the newest is read from the channel.
TEST_F(Sending, ARequestIdIsForgottenAfterManyLaterRequests)
{
    unsigned oldest = 0;
    ASSERT_TRUE(Send(Text("FUN=410502"), 2015, &oldest));
    for (std::size_t i = 0; i < CSentRequests::kCapacity; ++i)
        ASSERT_TRUE(Send(Text("FUN=410502"), 502));
    object.Manager()->CancelRequest(&oldest);
    EXPECT_TRUE(channel.cancelled.empty());
    unsigned newest = channel.sent.back().id;
    object.Manager()->CancelRequest(&newest);
    EXPECT_EQ(channel.cancelled, std::vector<unsigned>{newest});
}

// A call on the manager paired with the exact request text it must send.
struct QueryCase {
    const char* name;
    std::function<void(ITradeBusiWndManager&, unsigned*)> send;
    const char* text;
};

// A "#" inside a value is doubled, so the place P#1 travels as P##1, and a null place gives an
// empty last column, which asks from the start.
const QueryCase kQueries[] = {
    {"funds", [](ITradeBusiWndManager& m, unsigned* id) { m.SendFundQuery(id, kReplyWnd); },
     "FUN=410502&TBL_IN=fundid,moneytype,remark;,,;"},
    {"positionsFromAPlace", [](ITradeBusiWndManager& m, unsigned* id) { m.SendPositionQuery(id, kReplyWnd, "P#1"); },
     "FUN=410503&TBL_IN=market,fundid,secuid,stkcode,qryflag,count,poststr;,,,,1,100,P##1;"},
    {"positionsFromTheStart",
     [](ITradeBusiWndManager& m, unsigned* id) { m.SendPositionQuery(id, kReplyWnd, nullptr); },
     "FUN=410503&TBL_IN=market,fundid,secuid,stkcode,qryflag,count,poststr;,,,,1,100,;"},
    {"holdings", [](ITradeBusiWndManager& m, unsigned* id) { m.SendQuery410504(id, kReplyWnd); },
     "FUN=410504&TBL_IN=market,secuid,stkcode,fundid;,,,;"},
};

class ReadyMadeQuery : public Sending, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(ReadyMadeQuery, SendsItsTextWithAFilledHead)
{
    unsigned id = 0;
    GetParam().send(*object.Manager(), &id);
    ASSERT_EQ(channel.sent.size(), 1u);
    EXPECT_EQ(id, channel.sent[0].id);
    EXPECT_EQ(channel.sent[0].functionCode, 2015);
    EXPECT_EQ(channel.sent[0].timeoutSeconds, 30);
    const std::vector<BYTE>& body = channel.sent[0].body;
    EXPECT_EQ(RequestTextOf(body), GetParam().text);
    // The funds text has 45 characters, so its body is 45 + 728 = 773 bytes; 707 of the 728 are
    // the filled head.
    EXPECT_EQ(body.size(), std::string(GetParam().text).size() + 728);
    SBizRequestHead head;
    ASSERT_TRUE(ReadBizRequestHead(body, head));
    EXPECT_EQ(head.customerId, 880001);
}

INSTANTIATE_TEST_SUITE_P(Requests, ReadyMadeQuery, ::testing::ValuesIn(kQueries),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
