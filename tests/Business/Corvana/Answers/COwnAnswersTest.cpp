// The central object's own answers among everything that reaches the trading view: which
// records it consumes, what they change, and the risk tips it keeps from a public file.
#include "Business/Corvana/Session/CCentralAnswerRouter.h"

#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Downloads/CPublicFileDownload.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Records/SBizRequestHead.h"
#include "Platform/FileIo.h"
#include "Platform/GbkCodec.h"
#include "support/FakeClockScope.h"
#include "support/ScriptedPresenter.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

using namespace central_test;

namespace {

// Stands in for request numbers, which do not exist until SetUp has sent the requests; IdOf turns
// it into the real one.
enum class Id { ServerTime, PublicFile, Other };

// The event to deliver, then what must follow: consumed is the return value of OnKyvernEvent, and
// the two forgotten flags say which request stops being the object's own.
struct EventCase {
    const char* name;
    int event;
    WORD code;
    Id id;
    std::vector<BYTE> data;
    bool consumed;
    bool boxShown;
    bool timeIdForgotten;
    bool publicIdForgotten;
};

// Consuming an event and forgetting its request are separate. The answers 601 and 2016 settle
// their request but pass on unconsumed, while a code table (503) for an own id is consumed and the
// id stays. An error (2009) does both and shows a box, but only with a body and an own id. A
// dropped request matters just for the server time, and a timeout changes nothing.
const EventCase kEvents[] = {
    {"droppedServerTime", KyvernEventDropped, 0, Id::ServerTime, {}, true, false, true, false},
    {"droppedPublicFile", KyvernEventDropped, 0, Id::PublicFile, {}, false, false, false, false},
    {"timedOutServerTime", KyvernEventTimeout, 601, Id::ServerTime, {}, false, false, false, false},
    {"serverTimeAnswer", KyvernEventAnswer, 601, Id::ServerTime, TwoIntegers(20260302, 93000), false, false, true,
     false},
    {"serverTimeCodeForThePublicFile", KyvernEventAnswer, 601, Id::PublicFile, TwoIntegers(1, 1), false, false, false,
     false},
    {"errorToServerTime", KyvernEventAnswer, 2009, Id::ServerTime, ErrorAnswerBody(7, "出错了"), true, true, true,
     false},
    {"errorToPublicFile", KyvernEventAnswer, 2009, Id::PublicFile, ErrorAnswerBody(7, "出错了"), true, true, false,
     true},
    {"errorWithoutBody", KyvernEventAnswer, 2009, Id::ServerTime, {}, false, false, false, false},
    {"errorToAnotherRequest", KyvernEventAnswer, 2009, Id::Other, ErrorAnswerBody(7, "出错了"), false, false, false,
     false},
    {"codeTableForAnOwnId", KyvernEventAnswer, 503, Id::ServerTime, CodeTableAnswerBody("SHHQ", {{"600000"}}), true,
     false, false, false},
    {"codeTableForAnIdNotOwn", KyvernEventAnswer, 503, Id::Other, CodeTableAnswerBody("SHHQ", {{"600000"}}), false,
     false, false, false},
    {"textAnswerForAnOwnId", KyvernEventAnswer, 2015, Id::ServerTime, TextAnswerBody("FUN=1&TBL_OUT=a;"), false, false,
     false, false},
    {"publicFileAnswer", KyvernEventAnswer, 2016, Id::PublicFile, TextAnswerBody("FUN=PUB0001&TBL_OUT=filename;x;"),
     false, false, false, true},
};

// An object with a server-time request and a public-file request outstanding (both waits ended
// without an answer).
class OwnRequests : public CentralWithHost {
protected:
    void SetUp() override
    {
        CentralWithHost::SetUp();
        AdoptLogin(channel, {AnswerRecord("1", "A100", 100200300)});
        // Queued before the call because the call blocks: the timer fires inside its wait and
        // moves the fake clock to the limit, so the wait ends at once and unanswered.
        QTimer::singleShot(0, [this] { clock.Advance(CServerClock::kWaitLimitMs); });
        ASSERT_FALSE(object->RequestServerTime());
        timeId = object->ServerClock().RequestId();
        // The same approach for the download, whose wait ends by the user's cancel instead of by
        // time.
        QTimer::singleShot(0, [this] { progress.cancel = true; });
        const std::string name = CPublicFileDownload::kRiskTipFileName;
        EXPECT_EQ(object->DownloadPublicFile(&name, &progress), 0);
        // Read straight after the download call, while its request is still the last one sent.
        publicId = channel.sent.back().id;
        // Giving up a wait does not give up the request: both ids must still be own, or the late
        // answers in the tests below would not be recognised.
        ASSERT_TRUE(object->IsOwnRequest(timeId));
        ASSERT_TRUE(object->IsOwnRequest(publicId));
    }

    [[nodiscard]] unsigned IdOf(Id id) const
    {
        // Other is one past the public file's id and stands for a request the object did not make.
        return id == Id::ServerTime ? timeId : id == Id::PublicFile ? publicId : publicId + 1;
    }

    // Built with the fixture, before SetUp runs, so the waits there already go by the fake clock.
    FakeClockScope clock;
    ScriptedPresenter presenter;
    CStandInProgress progress;
    unsigned timeId = 0;
    unsigned publicId = 0;
};

class OwnAnswers : public OwnRequests, public ::testing::WithParamInterface<EventCase> {};

TEST_P(OwnAnswers, AreConsumedAsTheTableSays)
{
    const EventCase& c = GetParam();
    // The reply has to be scripted beforehand, since the box opens while the event is being
    // handled.
    if (c.boxShown)
        presenter.AnswerNextBox(IDOK);
    TradeEventRecord record;
    record.event = c.event;
    record.requestId = IdOf(c.id);
    record.window = object->ReplyWindow();
    record.functionCode = c.code;
    // An empty body is passed as null with length 0, the form a dropped or timed-out request takes
    // here.
    record.data = c.data.empty() ? nullptr : c.data.data();
    record.dataLength = static_cast<std::int32_t>(c.data.size());
    EXPECT_EQ(object->OnKyvernEvent(&record), c.consumed ? TRUE : FALSE);
    EXPECT_EQ(presenter.Boxes().size(), c.boxShown ? 1u : 0u);
    if (c.boxShown) {
        EXPECT_EQ(presenter.Boxes()[0].text, "出错了");
        EXPECT_EQ(presenter.Boxes()[0].caption, "错误");
        EXPECT_EQ(presenter.Boxes()[0].owner, host.mainWindow);
    }
    // Both ids are checked in each case, so an event for one request that also dropped the other
    // would be noticed.
    EXPECT_EQ(object->IsOwnRequest(timeId) == FALSE, c.timeIdForgotten);
    EXPECT_EQ(object->IsOwnRequest(publicId) == FALSE, c.publicIdForgotten);
}

INSTANTIATE_TEST_SUITE_P(Answers, OwnAnswers, ::testing::ValuesIn(kEvents),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OwnRequests, NothingIsOursWithoutAHostOrForAnIdThatIsNotOwn)
{
    // The same code and body open a box and are consumed when the id is own, so the empty box list
    // shows that the id alone decides.
    const std::vector<BYTE> body = ErrorAnswerBody(7, "出错了");
    TradeEventRecord record;
    record.event = KyvernEventAnswer;
    record.requestId = publicId + 1;
    record.functionCode = 2009;
    record.data = body.data();
    record.dataLength = static_cast<std::int32_t>(body.size());
    EXPECT_FALSE(object->OnKyvernEvent(&record));
    EXPECT_FALSE(object->OnKyvernEvent(nullptr));
    EXPECT_FALSE(object->IsPendingDownloadRequest(publicId + 1));
    EXPECT_FALSE(object->IsPendingRightsRequest(publicId + 1));
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(OwnRequests, ThePublicFileRequestNamesTheFileFromPositionZero)
{
    const SSentRequest& request = channel.sent.back();
    EXPECT_EQ(request.functionCode, 2016);
    // The middle field, md5, is empty and the position is 0, so the file is asked for from its
    // start.
    EXPECT_EQ(RequestTextOf(request.body), "PUBLICID=PUB0001&TBL_IN=filename,md5,position;RiskTipInfo.ini,,0;");
    EXPECT_EQ(request.replyWnd, object->ReplyWindow());
}

// Position and total are kept as text because they are pasted into the answer as they stand.
struct RiskTipCase {
    const char* name;
    const char* fileName;
    const char* position;
    const char* total;
    bool written;
};

// The file is kept when its name matches, in upper or lower case, and the position has reached a
// total above zero: 10 of 10 passes, 5 of 10 and 0 of 0 do not. The numbers are compared with each
// other and not with the content, which is 13 bytes long once decoded.
const RiskTipCase kRiskTips[] = {
    {"whole", "RiskTipInfo.ini", "10", "10", true},       {"nameInAnotherCase", "risktipinfo.INI", "10", "10", true},
    {"notAllThere", "RiskTipInfo.ini", "5", "10", false}, {"noSize", "RiskTipInfo.ini", "0", "0", false},
    {"anotherFile", "Notice.ini", "10", "10", false},
};

class RiskTips : public OwnRequests, public ::testing::WithParamInterface<RiskTipCase> {};

TEST_P(RiskTips, AreKeptInTheSettingsFolderOnlyWhenTheyCameWhole)
{
    const RiskTipCase& c = GetParam();
    // In the content #R, #N and #E stand for carriage return, line feed and the equals sign; the
    // file must hold the decoded characters.
    const std::string answer = std::string("FUN=PUB0001&TBL_OUT=filename,filecontent,position,totalsize;") +
                               c.fileName + ",[风险]#R#NTip#E1," + c.position + "," + c.total + ";";
    DeliverEvent(object->ReplyWindow(), KyvernEventAnswer, publicId, 2016, TextAnswerBody(answer));
    // The request is settled by its answer even when the file is refused, and although the wait
    // for it was cancelled long before.
    EXPECT_FALSE(object->IsOwnRequest(publicId));
    // The path is the same for all cases: an answer naming "risktipinfo.INI" is still saved under
    // this spelling.
    const std::string path = Program() + "Settings/RiskTipInfo.ini";
    std::string bytes;
    // For a refused answer the read itself must fail, meaning that no file was left behind, not
    // even an empty one.
    EXPECT_EQ(plat::ReadWholeFile(path, bytes), c.written);
    if (c.written) {
        EXPECT_EQ(bytes, plat::Utf8ToGbk("[风险]\r\nTip=1"));
    }
    // The answer came to the session's window: the trading view has nothing to relay.
    EXPECT_TRUE(view.relayed.empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, RiskTips, ::testing::ValuesIn(kRiskTips),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
