// The downloads after a login with a channel that records what it is sent: which requests go
// out for which login, the wait in sending order under the fake clock, and what the answers
// leave behind. The whole flow against the trading-server peer is in EndToEnd/.
#include "Business/Corvana/Downloads/CPostLoginDownloads.h"

#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Session/CCentralAnswerRouter.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Request/CTextTable.h"
#include "Platform/GbkCodec.h"
#include "peers/TradingServer/TradingPeerServices.h"
#include "support/FakeClockScope.h"
#include "support/HexBytes.h"
#include "support/ScriptedPresenter.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <ostream>

using namespace central_test;

namespace {

std::string TextOf(const SSentRequest& request)
{
    return std::string(RequestTextOf(request.body));
}

// What the server answers to each request of the downloads.
std::vector<BYTE> AnswerTo(const SSentRequest& request)
{
    if (request.functionCode == 503)
        return CodeTableAnswerBody(std::string(request.body.begin(), request.body.begin() + 4), {{"600000"}});
    const std::string text = TextOf(request);
    const std::string function = peers::trading::FunctionOf(text);
    const std::string first = peers::trading::FirstTableValue(text);
    if (function == "410220")
        return TextAnswerBody("FUN=410220&TBL_OUT=dictitem,subitem,subitemname;" + first + ",0B,名0;" + first +
                              ",1,名1;");
    if (function == "410332")
        return TextAnswerBody("FUN=410332&TBL_OUT=secuid,market,securight;" + first + ",1,ABC;");
    return TextAnswerBody(
        "FUN=410232&TBL_OUT=sysdate,orderdate,status,nightremark,systime;20260302,20260303,0,夜市,93000;");
}

class Downloads : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.central = &object;
        object.SetTradeView(&view);
        object.LoginParam().SetAccount("100200300");
        const std::vector<char> records =
            AnswerBytes({AnswerRecord("1", "A100", 100200300), AnswerRecord("0", "S100", 100200300),
                         AnswerRecord("2", "B100", 100200300)});
        ASSERT_TRUE(object.AdoptLoggedInChannel(&channel, records.data(), 3));
    }

    // Answers every request sent so far (but those skip names), as the trading view gets them.
    void AnswerSent(const std::function<bool(const SSentRequest&)>& skip = {})
    {
        for (const SSentRequest& request : channel.sent) {
            if (skip && skip(request))
                continue;
            const std::vector<BYTE> body = AnswerTo(request);
            TradeEventRecord record;
            record.event = KyvernEventAnswer;
            record.requestId = request.id;
            record.window = request.replyWnd;
            record.functionCode = static_cast<WORD>(request.functionCode);
            record.data = body.data();
            record.dataLength = static_cast<std::int32_t>(body.size());
            if (!object.OnKyvernEvent(&record))
                ADD_FAILURE() << "not taken: " << TextOf(request);
        }
    }

    // Runs the downloads; during the first wait, act does what the server and the user do.
    BOOL RunWhileWaiting(std::function<void()> act)
    {
        QTimer::singleShot(0, [act] { act(); });
        return object.PostLoginDownloads(&progress);
    }

    [[nodiscard]] std::vector<std::string> Sent(const char* function) const
    {
        std::vector<std::string> firstValues;
        for (const SSentRequest& request : channel.sent)
            if (request.functionCode == 2015 && peers::trading::FunctionOf(TextOf(request)) == function)
                firstValues.push_back(peers::trading::FirstTableValue(TextOf(request)));
        return firstValues;
    }

    FakeClockScope clock;
    ScriptedPresenter presenter;
    CStandInTradeView view;
    CStandInProgress progress;
    CRecordingChannel channel;
    CCorvanaObject object;
};

struct LoginTypeCase {
    const char* name;
    int loginType;
    std::vector<std::string> dictionaries;
    bool status;
};

const LoginTypeCase kLoginTypes[] = {
    {"commonLogin",
     0,
     {"Emmlb", "Fzzfs", "Njjzt", "Ntzqx", "Ntzpz", "Bsdxyqsy", "Bkhxb", "Nkhlx", "Nzhzt", "Bkhfxjb", "Bzjlx", "Ewtzt",
      "Ezqlb", "Bcpfxdj"},
     true},
    {"reducedLogin", 1, {"Emmlb", "Fzzfs", "Ewtzt", "Arzjylx", "Cjlx"}, false},
    {"otherLogin", 2, {"Emmlb", "Fzzfs"}, false},
};

class LoginTypes : public Downloads, public ::testing::WithParamInterface<LoginTypeCase> {};

// Everything goes out before the first wait; a cancelled dialog ends the wait at once.
TEST_P(LoginTypes, DecideTheDictionariesAndTheStatusRequest)
{
    object.SetLoginTypeIndex(GetParam().loginType);
    progress.cancel = true;
    EXPECT_FALSE(object.PostLoginDownloads(&progress));
    EXPECT_EQ(Sent("410220"), GetParam().dictionaries);
    EXPECT_EQ(Sent("410232").size(), GetParam().status ? 1u : 0u);
    // Rights for the shareholder accounts of markets 1 and 0, never 2; one code table per market.
    EXPECT_EQ(Sent("410332"), (std::vector<std::string>{"A100", "S100"}));
    ASSERT_EQ(channel.sent.size(), GetParam().dictionaries.size() + (GetParam().status ? 1 : 0) + 2 + 3);
    for (std::size_t i = channel.sent.size() - 3; i < channel.sent.size(); ++i) {
        EXPECT_EQ(channel.sent[i].functionCode, 503);
        EXPECT_EQ(channel.sent[i].body.size(), 42u);
    }
    for (const SSentRequest& request : channel.sent)
        EXPECT_EQ(request.replyWnd, object.ReplyWindow());
    // The list stays for the answers still on their way.
    EXPECT_EQ(object.Downloads().List().Size(), channel.sent.size());
}

INSTANTIATE_TEST_SUITE_P(Downloads, LoginTypes, ::testing::ValuesIn(kLoginTypes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Downloads, WaitForEveryItemInSendingOrderAndKeepWhatCame)
{
    EXPECT_TRUE(RunWhileWaiting([this] { AnswerSent(); }));
    std::vector<std::string> expected{"正在下载数据..."};
    for (const std::string& item : Sent("410220"))
        expected.push_back("字典[" + item + "]信息下载完成。");
    expected.insert(expected.end(),
                    {"股东权限下载完成。", "股东权限下载完成。", "系统状态下载完成。", "HQStcFile下载完成。",
                     "HQStcFile下载完成。", "HQStcFile下载完成。", "下载数据完成。"});
    EXPECT_EQ(progress.texts, expected);
    EXPECT_TRUE(object.Downloads().List().Empty());
    for (const SSentRequest& request : channel.sent)
        EXPECT_FALSE(object.Downloads().IsStatusRequest(request.id));

    ITradeBusiWndManager& m = *object.Manager();
    EXPECT_STREQ(m.GetBsFlagName("B"), "名0");    // the business-flag names ("Emmlb")
    EXPECT_STREQ(m.GetMappedText("1"), "名1");    // the code names ("Fzzfs")
    EXPECT_EQ(m.GetOrderStatusText('1'), "名1");  // a dictionary table ("Ewtzt")
    EXPECT_EQ(object.Lookups().DictionaryTables().size(), 12u);
    EXPECT_TRUE(m.HasAccountRight("A100", "B"));
    EXPECT_FALSE(m.HasAccountRight("A100", "D"));
    EXPECT_FALSE(m.HasAccountRight("B100", "A"));
    const SSystemStatusInfo* status = m.GetSystemStatus();
    EXPECT_EQ(status->systemDate, 20260302);
    EXPECT_EQ(status->orderDate, 20260303);
    EXPECT_EQ(status->status, '0');
    EXPECT_EQ(status->NightRemark(), "夜市");
    // A copy: the packed record's time sits at an odd offset, where EXPECT_EQ's reference
    // to it would be misaligned.
    EXPECT_EQ(std::int32_t{status->systemTime}, 93000);
    EXPECT_TRUE(object.Downloads().CodeTable().Contains("BJHQ600000"));
}

TEST_F(Downloads, AnItemGetsThirtySecondsAfterTheOneBefore)
{
    presenter.AnswerNextBox(IDOK);
    WhenDownloadsWaitFor(object, progress, "系统状态", [this] {
        clock.Advance(CPostLoginDownloads::kItemLimitMs);
        QTimer::singleShot(0, [this] {
            // Exactly thirty seconds are still within the limit.
            EXPECT_EQ(progress.texts.back(), "股东权限下载完成。");
            clock.Advance(1);
        });
    });
    const BOOL done = RunWhileWaiting([this] {
        AnswerSent([](const SSentRequest& r) { return peers::trading::FunctionOf(TextOf(r)) == "410232"; });
    });
    EXPECT_FALSE(done);
    EXPECT_EQ(progress.texts.back(), "系统状态下载超时。");
    EXPECT_TRUE(object.Downloads().List().Empty());
    // The investor is told once, over the dialog, what did not come.
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "没有收到服务器的应答：系统状态。\n登录没有完成，请重新登录。");
    EXPECT_EQ(presenter.Boxes()[0].owner, progress.ProgressWindow());
}

TEST_F(Downloads, EndWithoutATextWhenASendFails)
{
    // The channel went away after the login: no request can go out.
    object.Channels().Remove(100200300, &channel);
    EXPECT_FALSE(object.PostLoginDownloads(&progress));
    EXPECT_EQ(progress.texts, std::vector<std::string>{"正在下载数据..."});
    EXPECT_TRUE(channel.sent.empty());
}

TEST_F(Downloads, EndAtOnceAndSendNothingWithoutAReplyWindow)
{
    // Without a trading view the session hands out no reply window: every answer would be
    // addressed to no window and dropped by the channel, and a wait could only run into the
    // first item's limit.
    object.SetTradeView(nullptr);
    bool waited = false;
    QTimer inWait;  // fires only inside a wait of the downloads
    inWait.setSingleShot(true);
    QObject::connect(&inWait, &QTimer::timeout, [&] {
        waited = true;
        progress.cancel = true;
    });
    inWait.start(0);
    EXPECT_FALSE(object.PostLoginDownloads(&progress));
    EXPECT_FALSE(waited);
    EXPECT_TRUE(channel.sent.empty());
    EXPECT_TRUE(progress.texts.empty());
}

TEST_F(Downloads, EndWhenTheUserCancelsOrTheDialogGoes)
{
    EXPECT_FALSE(RunWhileWaiting([this] { progress.cancel = true; }));
    EXPECT_FALSE(object.Downloads().List().Empty());

    progress.cancel = false;
    EXPECT_FALSE(RunWhileWaiting([this] { progress.CloseWindow(); }));
    EXPECT_EQ(progress.texts.back(), "正在下载数据...");
}

TEST_F(Downloads, ASecondLoginFetchesNoDictionariesAndSendsTheCodeTableValuesBack)
{
    ASSERT_TRUE(RunWhileWaiting([this] { AnswerSent(); }));
    const std::size_t first = channel.sent.size();
    progress.cancel = true;
    EXPECT_FALSE(object.PostLoginDownloads(&progress));
    std::vector<std::string> second;
    for (std::size_t i = first; i < channel.sent.size(); ++i)
        second.push_back(channel.sent[i].functionCode == 503 ? "503"
                                                             : peers::trading::FunctionOf(TextOf(channel.sent[i])));
    EXPECT_EQ(second, (std::vector<std::string>{"410332", "410332", "410232", "503", "503", "503"}));
    // Version 1 and one entry, as the first answer said.
    EXPECT_EQ(ToHex(channel.sent.back().body), "424a48511600"
                                               "01000000"
                                               "01000000"
                                               "000000000000000000000000"
                                               "00000000000000000000000000000000");
}

TEST_F(Downloads, AnswersThatDoNotFitAreMarkedDoneAndIgnored)
{
    CPostLoginDownloads& downloads = object.Downloads();
    downloads.SendDictionaryRequest("Ewtzt");
    downloads.SendDictionaryRequest("Njjzt");
    downloads.RequestShareholderRights("1", "A100");
    const unsigned wrongFunction = channel.sent[0].id;
    const unsigned noDataRow = channel.sent[1].id;
    const unsigned rights = channel.sent[2].id;
    EXPECT_TRUE(downloads.IsPendingDownloadRequest(wrongFunction));
    EXPECT_TRUE(downloads.IsPendingRightsRequest(rights));

    downloads.HandleDictionaryAnswer(wrongFunction,
                                     TextAnswerBody("FUN=410221&TBL_OUT=dictitem,subitem;Ewtzt,0;").data());
    downloads.HandleDictionaryAnswer(noDataRow, TextAnswerBody("FUN=410220&TBL_OUT=dictitem,subitem;").data());
    downloads.HandleShareholderRights(rights, TextAnswerBody("FUN=410332&TBL_OUT=secuid,securight;A100,X").data());
    // An id nobody waits for changes nothing.
    downloads.HandleDictionaryAnswer(999, TextAnswerBody("FUN=410220&TBL_OUT=dictitem,subitem;Bkhxb,0;").data());

    EXPECT_TRUE(object.Lookups().DictionaryTables().empty());
    EXPECT_FALSE(downloads.HasAccountRight("A100", "X"));
    EXPECT_FALSE(downloads.IsPendingDownloadRequest(wrongFunction));
    EXPECT_FALSE(downloads.IsPendingRightsRequest(rights));
    ASSERT_EQ(downloads.List().Entries().size(), 3u);
    for (const SReqInfo& entry : downloads.List().Entries())
        EXPECT_TRUE(entry.done);
}

TEST_F(Downloads, TheStatusRecordTakesTheColumnsThereAre)
{
    CTextTable table;
    ASSERT_TRUE(table.Parse("status,systime;9,150000;"));
    object.Downloads().OnSystemStatusAnswer(0, &table);
    const SSystemStatusInfo* status = object.Manager()->GetSystemStatus();
    EXPECT_EQ(status->systemDate, 0);
    EXPECT_EQ(status->status, '9');
    EXPECT_EQ(status->NightRemark(), "");
    // A copy: the packed record's time sits at an odd offset, where EXPECT_EQ's reference
    // to it would be misaligned.
    EXPECT_EQ(std::int32_t{status->systemTime}, 150000);
}

// The remark's field is 32 code-page bytes and a terminator at offset 10: sixteen Chinese
// characters, never half of one.
struct RemarkCase {
    const char* name;
    std::string remark;
    std::string fieldHex;  // the code-page bytes the field starts with; zeros follow
    std::string shown;
};

void PrintTo(const RemarkCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string Repeat(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

const RemarkCase kRemarks[] = {
    {"short", "夜市", "d2b9 cad0", "夜市"},
    {"sixteenCharactersFill", Repeat("夜", 16), Repeat("d2b9", 16), Repeat("夜", 16)},
    {"cutAfterSixteenCharacters", Repeat("夜", 20), Repeat("d2b9", 16), Repeat("夜", 16)},
    {"neverHalfACharacter", "A" + Repeat("夜", 16), "41" + Repeat("d2b9", 15), "A" + Repeat("夜", 15)},
};

class StatusRemark : public Downloads, public ::testing::WithParamInterface<RemarkCase> {};

TEST_P(StatusRemark, IsKeptInTheCodePageAtItsOffset)
{
    CTextTable table;
    ASSERT_TRUE(table.Parse(plat::Utf8ToGbk("status,nightremark;0," + GetParam().remark + ";")));
    object.Downloads().OnSystemStatusAnswer(0, &table);
    const SSystemStatusInfo* status = object.Manager()->GetSystemStatus();
    const auto* record = reinterpret_cast<const BYTE*>(status);
    std::vector<BYTE> expected = FromHex(GetParam().fieldHex);
    expected.resize(kNightRemarkBytes, 0);
    EXPECT_EQ(std::vector<BYTE>(record + 10, record + 10 + kNightRemarkBytes), expected);
    EXPECT_EQ(status->NightRemark(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Downloads, StatusRemark, ::testing::ValuesIn(kRemarks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
