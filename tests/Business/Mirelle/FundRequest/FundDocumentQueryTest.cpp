// The fund document queries of both request bases (the OTC fund windows' and the order
// windows'): the request bytes, how each kind of answer ends the query, the 100 ms minimum, the
// query's own and the channel's time-outs, and the service access the deployment provides.
#include "Business/Mirelle/FundRequest/CFundDataReq.h"

#include "Business/Mirelle/FundRequest/FundReqTestKit.h"
#include "Common/ReqData/DocumentQuery.h"
#include "Platform/Folders.h"
#include "Platform/WindowMessages.h"
#include "support/FakeClockScope.h"
#include "support/LaterQueue.h"
#include "support/ScriptedPresenter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>

using namespace fundreq_test;

namespace {

// Its two values come back in the expected request texts, as CUST_CODE and GRANT_KEY, so a change
// here has to be made there too.
constexpr const char* kDeployment =
    "[FundDocumentService]\nApplicationId=APP9\nGrantKey=0123456789abcdef0123456789abcdef\n";

// Both request bases' queries, run the same way.
enum class Base { Fund, Order };

// Each test starts with its own temp folder, fake clock, scripted manager and one owner window per
// base. A test scripts the manager's onSend, runs a query through Run, and the work queued by that
// send moves the clock while the query waits.
class DocumentFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder has to exist first, as an ofstream does not create it and would fail without
        // a word. The temporary stream closes at the end of its statement, so the file is complete
        // before a query reads it.
        std::filesystem::create_directories(folder.File("Settings"));
        std::ofstream(folder.File("Settings/Deployment.ini")) << kDeployment;
        plat::SetProgramFolder(folder.Path());
    }
    void TearDown() override { plat::SetProgramFolder(""); }

    // The message carries just the address of the event's record, which the window's handler casts
    // back, so the event has to outlive the message.
    void PostLater(std::unique_ptr<Event> event, HWND window)
    {
        (void)plat::PostMessage(window, ::WM_KYVERN_EVENT, event->Param(), 0);
        // Moving the pointer leaves the event where it is, so the address posted above stays valid
        // while this vector holds it.
        events.push_back(std::move(event));
    }
    void Later(std::function<void()> work) { m_later.Post(std::move(work)); }
    // Answers each send with the event made for it, then lets the 100 ms pass.
    void AnswerWith(std::function<std::unique_ptr<Event>(const SentRequest&)> make)
    {
        // The handler keeps its own copy of make and stays in place for later sends, so a test can
        // set it once and run several queries.
        manager.onSend = [this, make](const SentRequest& r) {
            PostLater(make(r), r.reply);
            // The clock is moved from the queue and not inside the send, so the time passes after
            // the send has returned.
            Later([this] { clock.Advance(100); });
        };
    }
    BOOL Run(Base base, int kind, std::string* out)
    {
        // The order base is asked for two kinds here. With Base::Order, kDocumentFirstTradeFlag
        // would end up as a risk book query.
        if (base == Base::Order)
            return kind == kDocumentSummary ? order.data->QueryFundSummaryDoc("000001", out)
                                            : order.data->QueryRiskBookDoc("000001", out);
        switch (kind) {
        case kDocumentSummary: return fund.data->QueryFundSummaryDoc("000001", out);
        case kDocumentFirstTradeFlag: return fund.data->QueryFirstTradeRiskFlag("000001", out);
        default: return fund.data->QueryRiskBookDoc("000001", out);
        }
    }

    TempFolder folder;
    LaterQueue m_later;
    FakeClockScope clock;
    // Declared before the two owners, which take its address when they are built and are destroyed
    // before it.
    ScriptedManager manager;
    FundOwner fund{&manager};
    OwnerWindow order{&manager};
    ScriptedPresenter presenter;
    std::vector<std::unique_ptr<Event>> events;
    // A marker that tells a query which leaves the text alone from one which sets it to empty.
    std::string out = "untouched";
};

std::string Answer(int kind, const std::string& table)
{
    // The table is a head and then rows, each closed by a semicolon. Answer(1, "ATT_CON;a.pdf;")
    // gives "FUN=ZEZO.S710069&TBL_OUT=ATT_CON;a.pdf;".
    return "FUN=" + GetDocumentServiceId(kind) + "&TBL_OUT=" + table;
}

TEST_F(DocumentFixture, TheRequestIsTheServiceTextBehindALengthHeadByteForByte)
{
    // The answers are there to end the queries. The results are dropped, because this test looks
    // at what was sent.
    AnswerWith([](const SentRequest& r) { return DocumentAnswer(r.id, r.reply, 0, Answer(1, "ATT_CON;a.pdf;")); });
    (void)Run(Base::Fund, kDocumentSummary, &out);
    AnswerWith([](const SentRequest& r) { return DocumentAnswer(r.id, r.reply, 0, Answer(2, "RISK_SHOW_FIRST;1;")); });
    (void)Run(Base::Fund, kDocumentFirstTradeFlag, &out);
    AnswerWith([](const SentRequest& r) { return DocumentAnswer(r.id, r.reply, 0, Answer(3, "ATT_CON;b.pdf;")); });
    (void)Run(Base::Order, kDocumentRiskBook, &out);
    // In the order of the three runs above, since the loop pairs texts[i] with manager.sent[i].
    const char* texts[] = {
        "FUN=ZEZO.S710069&TBL_IN=CUST_CODE,GRANT_KEY,PROD_CODE,TYPE_ID;APP9,0123456789abcdef0123456789abcdef,000001,"
        "3131;",
        "FUN=ZEZO.710013&TBL_IN=CUST_CODE,GRANT_KEY,PROD_CODE,PROD_TYPE;APP9,0123456789abcdef0123456789abcdef,000001,4,"
        "5,6,7,50;",
        "FUN=ZEZO.710028&TBL_IN=CUST_CODE,GRANT_KEY,PROD_CODE,TYPE_ID;APP9,0123456789abcdef0123456789abcdef,000001,"
        "3010;",
    };
    ASSERT_EQ(manager.sent.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string text = texts[i];
        // A head of 20 bytes, the text and a closing zero. The first text has 112 characters, so
        // its body is 133 bytes long and begins with 113. The rest of the head stays zero, which
        // holds while the text and its zero fit in one byte, at most 255.
        std::vector<BYTE> expected(20 + text.size() + 1, 0);
        expected[0] = static_cast<BYTE>(text.size() + 1);
        std::memcpy(expected.data() + 20, text.data(), text.size());
        EXPECT_EQ(manager.sent[i].code, 15001);
        EXPECT_EQ(manager.sent[i].body, expected) << i;
    }
    EXPECT_EQ(manager.sent[0].reply, fund.Hwnd());
    EXPECT_EQ(manager.sent[2].reply, order.Hwnd());
    // The kinds run from 1 to 3, and the numbers on either side of them give an empty id.
    EXPECT_EQ(GetDocumentServiceId(4), "");
    EXPECT_EQ(GetDocumentServiceId(0), "");
}

// One answer and the end it must lead to. The out text is compared in failing cases too, where it
// holds the message or still the marker.
struct AnswerCase {
    const char* name;
    Base base;
    int kind;
    std::int32_t errorCode;
    std::string payload;  // empty with a code of 0: a table of the kind's service
    BOOL result;
    const char* out;
};

// GoogleTest finds this by argument lookup, so it has to stay in the type's namespace. Without it
// a failing case would be shown as raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

// The no-result text makes a success with an empty path under code 9 as well as code 1, so the
// text decides and not the number. Code -3 is printed as 4294967293, which is 2^32 - 3. For an
// answer of another service the two bases differ: the fund base leaves out alone, the order base
// writes a message.
const AnswerCase kAnswers[] = {
    {"pathOfTheLastRow", Base::Fund, 1, 0, Answer(1, "ATT_CON;a.pdf;b/c.pdf;"), TRUE, "b/c.pdf"},
    {"anEmptyPath", Base::Fund, 3, 0, Answer(3, "ATT_CON,VERSION;,2;"), TRUE, ""},
    {"noDataRowLeavesOut", Base::Fund, 2, 0, Answer(2, "RISK_SHOW_FIRST;"), TRUE, "untouched"},
    {"flagWithBlanks", Base::Fund, 2, 0, Answer(2, "RISK_SHOW_FIRST; 1 ;"), TRUE, " 1 "},
    {"noResultIsAnEmptyPath", Base::Fund, 1, 9, "没有查询结果", TRUE, ""},
    {"anotherErrorIsPrefixed", Base::Fund, 3, 5, "文档不存在", FALSE, "查询基金产品附件信息失败：ErrCode=5;文档不存在"},
    {"theCodeIsUnsigned", Base::Fund, 2, -3, "x", FALSE, "查询基金首次风险揭示标识失败：ErrCode=4294967293;x"},
    {"aForeignServiceFailsSilently", Base::Fund, 1, 0, Answer(3, "ATT_CON;a.pdf;"), FALSE, "untouched"},
    {"orderPath", Base::Order, 1, 0, Answer(1, "ATT_CON;a.pdf;"), TRUE, "a.pdf"},
    {"orderNoDataRow", Base::Order, 3, 0, Answer(3, "ATT_CON;"), TRUE, "untouched"},
    {"orderNoResult", Base::Order, 3, 1, "没有查询结果", TRUE, ""},
    {"orderError", Base::Order, 1, -3, "拒绝", FALSE, "查询基金概要信息失败：ErrCode=4294967293;拒绝"},
    {"orderForeignService", Base::Order, 3, 0, Answer(1, "ATT_CON;a.pdf;"), FALSE,
     "查询基金产品附件信息失败：功能号解析不匹配"},
};

class DocumentAnswers : public DocumentFixture, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(DocumentAnswers, EndTheQueryAsTheAnswerTableSays)
{
    const AnswerCase& c = GetParam();
    AnswerWith([&c](const SentRequest& r) { return DocumentAnswer(r.id, r.reply, c.errorCode, c.payload); });
    EXPECT_EQ(Run(c.base, c.kind, &out), c.result);
    EXPECT_EQ(out, c.out);
    // Failures are reported through out alone, without a message box.
    EXPECT_TRUE(presenter.Boxes().empty());
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Mirelle, DocumentAnswers, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentFixture, AnAnswerInsideTheFirst100MsIsTakenOnlyAfterThem)
{
    // The answer is posted before the clock moves. At 60 ms it is already there but the query has
    // to go on waiting, and it returns after 60 + 40 = 100 ms.
    for (Base base : {Base::Fund, Base::Order}) {
        manager.onSend = [this](const SentRequest& r) {
            PostLater(DocumentAnswer(r.id, r.reply, 0, Answer(1, "ATT_CON;a.pdf;")), r.reply);
            Later([this] { clock.Advance(60); });
            Later([this] { clock.Advance(40); });
        };
        const std::uint64_t start = clock.Clock().TickMs();
        EXPECT_TRUE(Run(base, kDocumentSummary, &out));
        EXPECT_EQ(clock.Clock().TickMs() - start, 100u);
        EXPECT_EQ(out, "a.pdf");
    }
}

TEST_F(DocumentFixture, TheQuerysOwnTimeOutFailsWithItsTextAndCancelsTheRequest)
{
    for (Base base : {Base::Fund, Base::Order}) {
        manager.cancelled.clear();
        // No answer is posted, just a jump of 30 seconds. The test shows that the limit is reached
        // by then, not where exactly it lies.
        manager.onSend = [this](const SentRequest&) { Later([this] { clock.Advance(30'000); }); };
        EXPECT_FALSE(Run(base, kDocumentRiskBook, &out));
        EXPECT_EQ(out, "查询基金产品附件信息超时！");
        // The braces make a list of one element, the id of the request just sent. Clearing the
        // list at the top of the loop keeps the first base's id out of the second comparison.
        EXPECT_EQ(manager.cancelled, std::vector<unsigned>{manager.sent.back().id});
    }
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(DocumentFixture, TheChannelsTimeOutFailsTheQueryWithOneTextAndNoBox)
{
    AnswerWith([](const SentRequest& r) { return Timeout(r.id, r.reply); });
    EXPECT_FALSE(Run(Base::Fund, kDocumentSummary, &out));
    // The fund base puts the query's failure prefix before the channel's text, while the order
    // base gives its time-out text alone.
    EXPECT_EQ(out, "查询基金概要信息失败：请求基金概要信息超时！");
    // The order windows' base used to end it as a success without rows.
    EXPECT_FALSE(Run(Base::Order, kDocumentSummary, &out));
    EXPECT_EQ(out, "基金概要信息超时!");
    EXPECT_FALSE(Run(Base::Order, kDocumentRiskBook, &out));
    EXPECT_EQ(out, "基金产品附件信息超时!");
    EXPECT_TRUE(presenter.Boxes().empty());
    // Outside a query the channel's time-out is still the base's box.
    order.data->m_fundSummaryId = 77;
    presenter.AnswerNextBox(IDOK);
    order.Deliver(*Timeout(77, order.Hwnd()));
    // An assertion that stops the test, since the next line reads the first box.
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "基金概要信息超时!");
}

TEST_F(DocumentFixture, AnErrorAnswerFailsTheQueryWithItsTextOrItsNumber)
{
    for (Base base : {Base::Fund, Base::Order}) {
        for (const char* text : {"服务不可用", ""}) {
            AnswerWith([text](const SentRequest& r) { return ErrorAnswer(r.id, r.reply, text); });
            EXPECT_FALSE(Run(base, kDocumentSummary, &out));
            // With an empty text the number takes its place, so out ends in "请求错误： 1" after the
            // same prefix.
            EXPECT_EQ(out, std::string("查询基金概要信息失败：") + (*text != '\0' ? text : "请求错误： 1"));
        }
    }
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(DocumentFixture, AnAnswerShorterThanItsLengthIsNotRead)
{
    for (Base base : {Base::Fund, Base::Order}) {
        AnswerWith([](const SentRequest& r) {
            auto event = DocumentAnswer(r.id, r.reply, 0, Answer(1, "ATT_CON;a.pdf;"));
            // The answer text has 39 characters, far fewer than the 255 put here.
            event->bytes[0] = 0xFF;  // claims more than came
            return event;
        });
        EXPECT_FALSE(Run(base, kDocumentSummary, &out));
        EXPECT_EQ(out, "查询基金概要信息失败：文档服务应答不完整");
    }
}

TEST_F(DocumentFixture, TheBooksVersionIsTheLastRowsOfTheLastBookAnswer)
{
    AnswerWith([](const SentRequest& r) {
        return DocumentAnswer(r.id, r.reply, 0, Answer(3, "ATT_CON,VERSION;a.pdf,1.0;b.pdf,2.1;"));
    });
    EXPECT_TRUE(Run(Base::Fund, kDocumentRiskBook, &out));
    EXPECT_TRUE(Run(Base::Order, kDocumentRiskBook, &out));
    // The first row's 1.0 is passed over for the 2.1 of the second. The version stays in the
    // request part after the query has returned.
    EXPECT_EQ(fund.data->GetRiskBookVersion(), "2.1");
    EXPECT_EQ(order.data->GetRiskBookVersion(), "2.1");
    AnswerWith([](const SentRequest& r) { return DocumentAnswer(r.id, r.reply, 9, "没有查询结果"); });
    EXPECT_TRUE(Run(Base::Fund, kDocumentRiskBook, &out));
    // A no-result answer counts as a book answer too and clears the version kept from the one
    // before.
    EXPECT_EQ(fund.data->GetRiskBookVersion(), "");
}

TEST_F(DocumentFixture, WithoutManagerOrServiceAccessNothingIsSent)
{
    // Both owners exist by now, yet the next query already fails, so the service access is not
    // fixed when they are built.
    plat::SetProgramFolder(folder.File("nowhere/"));
    EXPECT_FALSE(Run(Base::Fund, kDocumentSummary, &out));
    EXPECT_EQ(out, "基金文档服务未配置！");
    EXPECT_FALSE(Run(Base::Order, kDocumentSummary, &out));
    EXPECT_EQ(out, "基金文档服务未配置！");
    // The deployment is still missing here, but the text changes to the one for the manager, so
    // the manager is checked first.
    fund.data->SetManager(nullptr);
    order.data->SetManager(nullptr);
    EXPECT_FALSE(Run(Base::Fund, kDocumentSummary, &out));
    EXPECT_EQ(out, "corvana 接口为空");
    EXPECT_FALSE(Run(Base::Order, kDocumentSummary, &out));
    EXPECT_EQ(out, "corvana 接口为空");
    EXPECT_TRUE(manager.sent.empty());
}

TEST_F(DocumentFixture, TheWindowClosedDuringTheQueryTouchesNothing)
{
    manager.onSend = [this](const SentRequest&) {
        Later([this] {
            // The window goes first because its message handler holds a plain pointer to the part.
            // The part is then deleted while its own query is still waiting, so after the wait the
            // query may not use its members or out.
            fund.window.DestroyWindow();
            fund.data.reset();
        });
    };
    EXPECT_FALSE(fund.data->QueryFundSummaryDoc("000001", &out));
    EXPECT_EQ(out, "untouched");
    // The request is still cancelled under its id although the part that sent it is gone.
    EXPECT_EQ(manager.cancelled, std::vector<unsigned>{manager.sent.at(0).id});
}

}  // namespace
