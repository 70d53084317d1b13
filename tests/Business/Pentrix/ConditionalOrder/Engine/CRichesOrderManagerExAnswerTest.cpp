// The conditional-order client's answers: paged gathering, the history transfer, the server
// orders, error answers, rejections and time-outs, the cancel wait, and malformed answers.
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesOrderManagerEx.h"

#include "Business/Pentrix/ConditionalOrder/Engine/PolicyServerTestKit.h"
#include "Platform/Presenter.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "RecordFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace policy_server_test;

namespace {

// Feeds hand-built answers to the conditional-order client and checks what it reports, shows and
// sends next. A test makes a request through client, takes the request's id from those recorded in
// manager, and hands back a body with Answer or ends the request with TimeOut. The outcome is read
// from client.calls, client.messages, the presenter's boxes and manager.sent. Calls that block
// until answered need manager.onSend set beforehand, so the answer is queued as the request goes
// out. A box likewise needs AnswerNextBox before the answer that opens it.
class PolicyAnswer : public PolicyServerFixture {
protected:
    // Asks for the first page of the kind and gives back the request's id.
    unsigned AskFirstPage(bool statusList)
    {
        // Both kinds start at cursor 0 and page 0 with a page size of 100, so a first answer has
        // to repeat kTue, page 0 and cursor 0 to be accepted.
        EXPECT_TRUE(statusList ? client.RequestPolicyStatusList(kTue, 0, 100, 0, text)
                               : client.RequestPolicyGroupList(kTue, 0, 100, 0, text));
        return Last().id;
    }
    // Keeps the order in which the client hands the items out, so callers can check sorting as
    // well as content.
    std::vector<WORD> HeldPolicyIds(std::int32_t groupId) const
    {
        std::vector<const STavroPolicyItem*> items;
        EXPECT_TRUE(client.GetServerPolicyItems(groupId, items));
        std::vector<WORD> ids;
        for (const STavroPolicyItem* p : items)
            ids.push_back(p->policyId);
        return ids;
    }
};

TEST_F(PolicyAnswer, GroupListGatheredOverThreePages)
{
    unsigned id = AskFirstPage(false);
    // After the date come the last-page flag, the page number, the cursor this page starts at and
    // the cursor of the next one. Group 1001 lists policy 2 before policy 1 so that sorting can be
    // seen later.
    Answer(id, 6160, GroupListPage(kTue, false, 0, 0, 11, {{1001, {2, 1}}}));
    ASSERT_EQ(manager.sent.size(), 2u);
    // Little-endian fields: 5f293501 is 20261215, 0b is the cursor 11 taken from the page just
    // answered, 64 is the page size 100 and 01 is the next page number. The 32 zero digits are 16
    // zero bytes.
    EXPECT_TRUE(SameBytes(Last().body, FromHex("5f293501 0b000000 64000000 01000000" + std::string(32, '0'))));
    // Start cursor 11 matches the request just checked. Group 1003 has no policies and must still
    // be kept as a held group.
    Answer(Last().id, 6160, GroupListPage(kTue, false, 1, 11, 12, {{1002, {1}}, {1003, {}}}));
    ASSERT_EQ(manager.sent.size(), 3u);
    Answer(Last().id, 6160, GroupListPage(kTue, true, 2, 12, 0, {{1004, {3}}}));
    EXPECT_EQ(manager.sent.size(), 3u) << "the last page asks for nothing more";
    // Three answers give one notification, raised after the page flagged as last.
    EXPECT_EQ(client.calls, std::vector<std::string>{"groupList:20261215"});
    for (std::int32_t g : {1001, 1002, 1003, 1004}) {
        CRichesOrderManagerEx::GroupListRecord record;
        EXPECT_TRUE(client.GetPolicyGroupListItem(g, record)) << g;
    }
    EXPECT_EQ(HeldPolicyIds(1001), (std::vector<WORD>{1, 2}));
    std::vector<CRichesOrderManagerEx::StatusElement> statuses;
    ASSERT_TRUE(client.GetPolicyStatusList(1001, statuses));
    ASSERT_EQ(statuses.size(), 2u);
    // Bytes 8 and 9 of a status element hold the policy id, so byte 8 is its low byte; the page
    // carried 2 first.
    EXPECT_EQ(statuses[0][8], 1) << "sorted by policy id";
    // Group id 0 is refused outright, unlike an unknown group, which gives true and an empty list.
    EXPECT_FALSE(client.GetPolicyStatusList(0, statuses));
}

// A page that is not the one asked for is dropped; a page with a byte past its content shows
// the parse-error box and asks for no further page.
TEST_F(PolicyAnswer, MismatchedAndOverlongPages)
{
    struct SRow {
        const char* name;
        bool statusList;
        std::function<std::vector<BYTE>()> page;
        const char* box;  // nullptr: dropped silently
    };
    const SRow rows[] = {
        {"wrongPage", false,
         [] {
             // Page 1 arrives while page 0 is awaited.
             return GroupListPage(kTue, false, 1, 0, 5, {{1001, {1}}});
         },
         nullptr},
        {"wrongCursor", true,
         [] {
             // The request began at cursor 0, but this page says it starts at 9.
             return StatusListPage(kTue, false, 0, 9, 5, {{1001, {1}}}, 3);
         },
         nullptr},
        {"wrongDate", false,
         [] {
             return GroupListPage(kMon, false, 0, 0, 5, {{1001, {1}}});
         },
         nullptr},
        {"groupListLonger", false,
         [] {
             auto page = GroupListPage(kTue, false, 0, 0, 5, {{1001, {1}}});
             // The page is well formed up to here; one surplus byte turns it into a parse error,
             // so the reader must end exactly at the end of the body.
             page.push_back(0);
             return page;
         },
         "包解析错误-DealTradePolicyGroupBatchGet"},
        {"statusListLonger", true,
         [] {
             auto page = StatusListPage(kTue, false, 0, 0, 5, {{1001, {1}}}, 3);
             page.push_back(0);
             return page;
         },
         "包解析错误-DealTradeStatusBatchGet"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one client, so each begins from reset data and an empty send list; the
        // count of 1 below then stands for the row's own first request.
        client.ResetData();
        manager.sent.clear();
        const unsigned id = AskFirstPage(row.statusList);
        // Queued before Answer because the box opens while the answer is being handled. Rows that
        // are dropped queue nothing, as they must open no box.
        if (row.box != nullptr)
            presenter.AnswerNextBox(IDOK);
        const std::size_t boxes = presenter.Boxes().size();
        Answer(id, row.statusList ? 6161 : 6160, row.page());
        // All five pages say that more follow from cursor 5, so a client that accepted one would
        // have sent a second request here.
        EXPECT_EQ(manager.sent.size(), 1u);
        EXPECT_TRUE(client.calls.empty());
        if (row.box != nullptr) {
            ASSERT_EQ(presenter.Boxes().size(), boxes + 1);
            EXPECT_EQ(presenter.Boxes().back().text, row.box);
            EXPECT_EQ(presenter.Boxes().back().caption, "提示");
        } else {
            EXPECT_EQ(presenter.Boxes().size(), boxes);
            std::vector<CRichesOrderManagerEx::StatusElement> statuses;
            // True with an empty list means the group is unknown: nothing of the dropped page was
            // stored.
            EXPECT_TRUE(client.GetPolicyStatusList(1001, statuses));
            EXPECT_TRUE(statuses.empty());
        }
    }
}

// Status pages replace the status part of the held list records; groups not held get their
// status elements only.
TEST_F(PolicyAnswer, StatusListUpdatesHeldListRecords)
{
    Answer(AskFirstPage(false), 6160, GroupListPage(kTue, true, 0, 0, 0, {{1001, {1}}}));
    // Policy 2 and group 1002 were not in the group list, so this page both updates held data and
    // adds to it. The final 7 is the state byte looked for below.
    Answer(AskFirstPage(true), 6161, StatusListPage(kTue, true, 0, 0, 0, {{1001, {1, 2}}, {1002, {4}}}, 7));
    EXPECT_EQ(client.calls, (std::vector<std::string>{"groupList:20261215", "statusList:20261215"}));
    CRichesOrderManagerEx::GroupListRecord record;
    ASSERT_TRUE(client.GetPolicyGroupListItem(1001, record));
    // The status part of a list record begins at byte 125, with the group id at +4 and the state
    // byte at +8.
    EXPECT_EQ(record[125 + 8], 7);
    EXPECT_EQ(le::Get32(record.data() + 125 + 4), 1001u);
    // Only a group list page creates a list record; the status page left group 1002 with status
    // elements alone.
    EXPECT_FALSE(client.GetPolicyGroupListItem(1002, record));
    std::vector<CRichesOrderManagerEx::StatusElement> statuses;
    ASSERT_TRUE(client.GetPolicyStatusList(1002, statuses));
    ASSERT_EQ(statuses.size(), 1u);
    // The same state byte sits at 10 here, two bytes further than in the list record, because a
    // policy id fills bytes 8 and 9.
    EXPECT_EQ(statuses[0][10], 7);
    ASSERT_TRUE(client.GetPolicyStatusList(1001, statuses));
    EXPECT_EQ(statuses.size(), 2u);
}

// History pages are asked for and gathered inside the first request's wait; a page past the
// announced total gives the transfer up.
TEST_F(PolicyAnswer, HistoryGatheredOverPagesAndGivenUpPastTheTotal)
{
    const std::vector<BYTE> data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Runs while the request is being sent, so the answer must be deferred with AnswerLater until
    // the client has entered its wait.
    manager.onSend = [&](const SentRequest& r) {
        if (r.code == 5400) {
            // Bytes 4 to 7 of the request hold the offset to continue from. Offset 0 gets 4 bytes,
            // and the follow-up at offset 4 gets the other 6, which completes the announced 10.
            const DWORD start = le::Get32(r.body.data() + 4);
            const std::size_t size = start == 0 ? 4 : 6;
            AnswerLater(r.id, 5400, HistoryPage(kMon, 10, start, std::span(data).subspan(start, size)));
        }
    };
    ASSERT_TRUE(client.RequestHistoryPolicies(kMon, text, 0)) << text;
    EXPECT_EQ(manager.Codes(), (std::vector<int>{5400, 5400}));
    EXPECT_EQ(client.calls, std::vector<std::string>{"history:20261214"});
    EXPECT_TRUE(SameBytes(client.HistoryData(), data));

    manager.sent.clear();
    client.calls.clear();
    // The total says 5 but the page carries 10 bytes. The client then sends 5401 in place of
    // another 5400, and that request needs its own answer.
    manager.onSend = [&](const SentRequest& r) {
        if (r.code == 5400)
            AnswerLater(r.id, 5400, HistoryPage(kMon, 5, 0, data));
        else
            AnswerLater(r.id, 5401, CBytes().U32(1).Take());
    };
    // The call still returns true when the transfer is given up; the empty data and the absent
    // history call are what tell the two outcomes apart.
    ASSERT_TRUE(client.RequestHistoryPolicies(kMon, text, 0)) << text;
    EXPECT_EQ(manager.Codes(), (std::vector<int>{5400, 5401}));
    EXPECT_TRUE(client.HistoryData().empty());
    EXPECT_TRUE(client.calls.empty());
}

TEST_F(PolicyAnswer, ExecGateOrdersContinueAfterTheLastSerial)
{
    // One order record takes 4 + 4 + 4 + 2 + 122 = 136 bytes.
    const auto order = [](DWORD serial, std::int32_t group, WORD policy) {
        return CBytes().U32(kTue).U32(serial).U32(static_cast<DWORD>(group)).U16(policy).Zero(122).Take();
    };
    ASSERT_TRUE(client.RequestExecGateOrders(true));
    // The body is a record count, a one-byte last-page flag and 16 more bytes before the records.
    // Serial 9 stands ahead of serial 7 on purpose.
    Answer(Last().id, 6131, CBytes().U32(2).U8(0).Zero(16).Raw(order(9, 1001, 1)).Raw(order(7, 1001, 2)).Take());
    ASSERT_EQ(manager.sent.size(), 2u);
    // The next request continues from serial 9, although the record at the end of the page has 7;
    // continuing from 7 would fetch order 9 again.
    EXPECT_TRUE(SameBytes(Last().body, FromHex("09000000" + std::string(32, '0'))));
    Answer(Last().id, 6131, CBytes().U32(1).U8(1).Zero(16).Raw(order(12, 1002, 1)).Take());
    EXPECT_EQ(client.calls, std::vector<std::string>{"orders"});
    std::vector<CRichesOrderManagerEx::ExecGateOrder> orders;
    // Orders from both pages are held together and picked out by group id.
    ASSERT_TRUE(client.GetExecGateOrderList(1001, orders));
    EXPECT_EQ(orders.size(), 2u);
    ASSERT_TRUE(client.GetExecGateOrderList(1002, orders));
    EXPECT_EQ(orders.size(), 1u);
}

// Body for code 2009: eight bytes, then the text with its zero terminator.
std::vector<BYTE> ErrorBody(std::string_view text)
{
    return CBytes().Zero(8).Text(text).U8(0).Take();
}
// Body for code 6100: a signed error number, 16 bytes, then the text with its zero terminator.
std::vector<BYTE> RejectBody(std::int32_t number, std::string_view text)
{
    return CBytes().U32(static_cast<DWORD>(number)).Zero(16).Text(text).U8(0).Take();
}

// Error answers, rejections and time-outs reach the window's message operation and a box.
TEST_F(PolicyAnswer, ErrorsRejectionsAndTimeOutsReachTheWindow)
{
    // The message passed to the window and the text in the box are listed apart because they can
    // differ, as they do in the outdated row.
    struct SRow {
        const char* name;
        std::function<void(CRichesOrderManagerEx&, std::string&)> send;
        int kind;  // 0 error answer, 1 rejection, 2 time-out
        std::vector<BYTE> body;
        const char* message;
        const char* box;
        const char* caption;
    };
    const auto submit = [](CRichesOrderManagerEx& c, std::string& t) { (void)c.RestartPolicyGroup(kTue, 5, t); };
    // A rejection's message is the server's text followed by its number, so -7 has to be read as
    // signed. When the text names an unknown field, as in the outdated row, the box advises an
    // upgrade while the message keeps the server's own words. An information request puts a line
    // break before the server's reason; a submission does not.
    const SRow rows[] = {
        {"submissionError", submit, 0, ErrorBody("no"), "添加一组条件单请求已提交，证券系统返回的原因：no",
         "添加一组条件单请求已提交，证券系统返回的原因：no", "提示"},
        {"infoError", [](auto& c, auto& t) { (void)c.RequestPolicyInfo(kTue, t); }, 0, ErrorBody("down"),
         "已生效条件单信息请求已提交，证券系统返回的原因：\r\ndown",
         "已生效条件单信息请求已提交，证券系统返回的原因：\r\ndown", "提示"},
        {"rejection", submit, 1, RejectBody(-7, "bad"), "bad 错误号：-7", "bad 错误号：-7", "错误"},
        {"outdated", submit, 1, RejectBody(3, "field btNewestIsLineType"), "field btNewestIsLineType 错误号：3",
         "条件单被服务器拒绝，建议升级相关软件!", "错误"},
        {"submissionTimeout", submit, 2, {}, "条件单请求超时！", "条件单请求超时！", "信息"},
        {"statusTimeout",
         [](auto& c, auto& t) { (void)c.RequestPolicyStatusList(kTue, 0, 100, 0, t); },
         2,
         {},
         "条件单状态请求超时！",
         "条件单状态请求超时！",
         "信息"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        client.messages.clear();
        row.send(client, text);
        const unsigned id = Last().id;
        presenter.AnswerNextBox(IDOK);
        // A time-out carries no body, which is why those rows leave theirs empty.
        if (row.kind == 2)
            TimeOut(id);
        else
            Answer(id, row.kind == 0 ? 2009 : 6100, row.body);
        EXPECT_EQ(client.messages, std::vector<std::string>{row.message});
        ASSERT_FALSE(presenter.Boxes().empty());
        EXPECT_EQ(presenter.Boxes().back().text, row.box);
        EXPECT_EQ(presenter.Boxes().back().caption, row.caption);
        // The request is settled: a second report of it is no longer ours.
        TimeOut(id);
        EXPECT_EQ(client.messages.size(), 1u);
    }
}

TEST_F(PolicyAnswer, AnswersForAnotherWindowOrIdAreDropped)
{
    ASSERT_TRUE(client.RequestHolidayList());
    const unsigned id = Last().id;
    // A real second window is needed so that the answer below has a valid handle that is not the
    // client's.
    CWidgetWnd other;
    (void)other.CreateWidgetWindow(nullptr);
    const std::vector<BYTE> holidays = CBytes().Zero(16).U32(1).U32(20261225).Take();
    // The id is right and the window wrong here; the next two calls have the right window and an
    // id that was not issued to this request.
    Answer(id, 6151, holidays, other.GetSafeHwnd());
    Answer(id + 1, 6151, holidays);
    TimeOut(id + 1);
    EXPECT_TRUE(client.calls.empty());
    EXPECT_TRUE(client.messages.empty());
    // The stray answers must not have settled the request, so the genuine one is still accepted.
    Answer(id, 6151, holidays);
    EXPECT_EQ(client.calls, std::vector<std::string>{"holidays"});
}

TEST_F(PolicyAnswer, CancelAndWait)
{
    // Answered inside the wait.
    manager.onSend = [this](const SentRequest& r) { AnswerLater(r.id, 6143, CBytes().U32(1).Take()); };
    EXPECT_TRUE(client.CancelPolicyAndWait(kTue, 5, 396, text, 1)) << text;
    EXPECT_EQ(client.calls, std::vector<std::string>{"cancel:4"});

    // An error answer ends the wait with its text.
    client.calls.clear();
    manager.onSend = [this](const SentRequest& r) { AnswerLater(r.id, 2009, ErrorBody("gone")); };
    presenter.AnswerNextBox(IDOK);
    // The error opens its box inside the wait, so the box answer had to be queued before this
    // call.
    EXPECT_FALSE(client.CancelPolicyAndWait(kTue, 5, 396, text, 1));
    EXPECT_EQ(text, "撤销条件单-gone！");

    // No answer in 5 s; the late answer is still handled as an ordinary one.
    manager.onSend = [this](const SentRequest&) { Later([this] { fake.Advance(5'000); }); };
    // The fake clock moves on 5,000 ms from within the wait, so the limit is reached without real
    // time passing.
    EXPECT_FALSE(client.CancelPolicyAndWait(kTue, 5, 396, text, 1));
    EXPECT_EQ(text, "取消条件单请求超时");
    // The wait is over but the request is still known by its id, so its answer raises the usual
    // cancel call.
    Answer(Last().id, 6143, CBytes().U32(1).Take());
    EXPECT_EQ(client.calls, std::vector<std::string>{"cancel:4"});
}

// Counts, lengths and texts that run past the answer stop the reading with the error text.
TEST_F(PolicyAnswer, MalformedAnswersStopAtTheData)
{
    struct SRow {
        const char* name;
        std::function<unsigned()> ask;
        WORD code;
        std::function<std::vector<BYTE>()> body;
        const char* box;
    };
    // Wraps a valid one-group page so that a row damages one field and leaves the rest intact. The
    // inner lambda copies spoil, since it runs after this call has returned.
    const auto groupPage = [](std::function<void(std::vector<BYTE>&)> spoil) {
        return [spoil] {
            auto page = GroupListPage(kTue, true, 0, 0, 0, {{1001, {1}}});
            spoil(page);
            return page;
        };
    };
    // Offsets count from a 37-byte page head. In the first group the policy count is at 300 and
    // the first policy starts at 312, with its option length at +90, which is byte 37 + 312 + 90 =
    // 439 of the page.
    const SRow rows[] = {
        {"groupCountPastTheData", [this] { return AskFirstPage(false); }, 6160,
         groupPage([](auto& p) { le::Put32(p.data() + 4, 0xFFFFFFFF); }), "包解析错误-DealTradePolicyGroupBatchGet"},
        {"policyCountPastTheData", [this] { return AskFirstPage(false); }, 6160,
         groupPage([](auto& p) { le::Put32(p.data() + 37 + 300, 0x7FFFFFFF); }),
         "包解析错误-DealTradePolicyGroupBatchGet"},
        {"optionLengthPastTheRecord", [this] { return AskFirstPage(false); }, 6160,
         groupPage([](auto& p) { le::Put32(p.data() + 37 + 312 + 90, 40000); }),
         "包解析错误-DealTradePolicyGroupBatchGet"},
        {"statusCountPastTheData", [this] { return AskFirstPage(true); }, 6161,
         [] {
             auto page = StatusListPage(kTue, true, 0, 0, 0, {{1001, {1}}}, 1);
             // The product is 49.5 times 2^32, so 32-bit arithmetic would keep 0x80000000, a
             // negative number when signed. The count has to be checked without that wrap.
             le::Put32(page.data() + 37 + 175, 0x40000000);  // x198 wraps in 32 bits
             return page;
         },
         "包解析错误-DealTradeStatusBatchGet"},
        {"pageGoingNowhere", [this] { return AskFirstPage(false); }, 6160,
         [] {
             // More pages are promised, but the next cursor equals the current one, 0; following
             // it would ask for the same place endlessly.
             return GroupListPage(kTue, false, 0, 0, 0, {{1001, {1}}});
         },
         "包解析错误-DealTradePolicyGroupBatchGet"},
        {"ordersGoingNowhere",
         [this] {
             (void)client.RequestExecGateOrders(true);
             // The answer is not the last and has no orders, so it gives no new serial to continue
             // after.
             return Last().id;
         },
         6131, [] { return CBytes().U32(0).U8(0).Zero(16).Take(); }, "包解析错误-DealExecGateOrders"},
        {"ordersPastTheData",
         [this] {
             (void)client.RequestExecGateOrders(true);
             // The count says three orders, but the 136 bytes that follow make up one.
             return Last().id;
         },
         6131, [] { return CBytes().U32(3).U8(1).Zero(16).Zero(136).Take(); }, "包解析错误-DealExecGateOrders"},
        {"groupInfoPastTheData",
         [this] {
             (void)client.RequestPolicyGroupInfo(kTue, 1001, text);
             return Last().id;
         },
         6111, [] { return CBytes().U32(kTue).U32(1001).U32(1).Zero(16).Raw(StatusElement(1001, 1)).Zero(50).Take(); },
         "包解析错误-DealPolicyGroupInfo"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        client.ResetData();
        const unsigned id = row.ask();
        // Taken after the row's own request, so an equal count later proves that the malformed
        // answer caused no follow-up.
        const std::size_t sent = manager.sent.size();
        presenter.AnswerNextBox(IDOK);
        Answer(id, row.code, row.body());
        ASSERT_FALSE(presenter.Boxes().empty());
        EXPECT_EQ(presenter.Boxes().back().text, row.box);
        EXPECT_TRUE(client.calls.empty());
        EXPECT_EQ(manager.sent.size(), sent);
    }

    // A rejection text without terminator ends with the answer.
    (void)client.RestartPolicyGroup(kTue, 5, text);
    std::vector<BYTE> reject = RejectBody(1, "cut");
    // Removes the zero terminator, leaving the text to run up to the very end of the body.
    reject.pop_back();
    presenter.AnswerNextBox(IDOK);
    Answer(Last().id, 6100, reject);
    EXPECT_EQ(client.messages, std::vector<std::string>{"cut 错误号：1"});

    // A history page longer than the answer gives the transfer up; so does a total above the cap.
    for (const auto& page : {HistoryPage(kMon, 100, 0, std::vector<BYTE>(8, 1)),
                             HistoryPage(kMon, kMaxHistoryBytes + 1, 0, std::vector<BYTE>(8, 1))}) {
        manager.sent.clear();
        std::vector<BYTE> body = page;
        // The total at byte 4 tells the two pages apart. The first has its length at byte 12
        // raised from 8 to 9; the second keeps a correct length, so its total above
        // kMaxHistoryBytes is the sole fault.
        if (le::Get32(body.data() + 4) == 100)
            le::Put32(body.data() + 12, 9);  // says one byte more than there is
        manager.onSend = [&](const SentRequest& r) {
            if (r.code == 5400)
                AnswerLater(r.id, 5400, body);
            else
                AnswerLater(r.id, 5401, CBytes().U32(1).Take());
        };
        EXPECT_TRUE(client.RequestHistoryPolicies(kMon, text, 0)) << text;
        // One data request and then 5401: neither page is followed by a request for more.
        EXPECT_EQ(manager.Codes(), (std::vector<int>{5400, 5401}));
        EXPECT_TRUE(client.HistoryData().empty());
    }
}

}  // namespace
