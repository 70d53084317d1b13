// The server clock: the server's date and time moved on by the monotonic tick, the request
// (channel code 601) and its wait under the fake clock, and how the wait ends.
#include "Business/Corvana/Session/CServerClock.h"

#include "Business/Corvana/CentralTestDoubles.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "support/FakeClockScope.h"
#include "support/LocalTimes.h"
#include "support/ScriptedPresenter.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace central_test;

namespace {

struct ClockCase {
    const char* name;
    int date;
    int time;
    std::uint64_t elapsedMs;
    int nowDate;
    int nowTime;
};

const ClockCase kClockCases[] = {
    {"ninetySecondsAfterHalfPastNine", 20260302, 93000, 90'000, 20260302, 93130},
    {"partsOfASecondDoNotCount", 20260302, 93000, 90'999, 20260302, 93130},
    {"pastMidnightIntoANewYear", 20261231, 235959, 2'000, 20270101, 1},
    {"intoALeapDay", 20280228, 235900, 120'000, 20280229, 100},
    {"aWholeDayLater", 20260302, 93000, 86'400'000, 20260303, 93000},
};

class ServerClockAdvances : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ServerClockAdvances, ByTheTicksSinceItsBase)
{
    FakeClockScope clock;
    CCorvanaObject object;
    const ClockCase& c = GetParam();
    object.ServerClock().SetBase(c.date, c.time);
    clock.Advance(c.elapsedMs);
    int date = 0;
    int time = 0;
    object.Manager()->GetServerDateTime(&date, &time);
    EXPECT_EQ(date, c.nowDate);
    EXPECT_EQ(time, c.nowTime);
}

INSTANTIATE_TEST_SUITE_P(Session, ServerClockAdvances, ::testing::ValuesIn(kClockCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ServerTimeRequest : public CentralWithHost {
protected:
    void SetUp() override
    {
        CentralWithHost::SetUp();
        clock.Clock().SetLocalTime(LocalTimeAt(2026, 3, 2, 8, 0, 0));
        AdoptLogin(channel, {AnswerRecord("1", "A100", 100200300)});
    }

    // Asks for the server's date and time; during the wait, answer does what the server does
    // with the request (its id).
    std::pair<int, int> AskWhile(std::function<void(unsigned id)> answer)
    {
        QTimer::singleShot(0, [this, answer] { answer(channel.sent.back().id); });
        int date = 0;
        int time = 0;
        object->Manager()->GetServerDateTime(&date, &time);
        return {date, time};
    }

    FakeClockScope clock;
    ScriptedPresenter presenter;
};

TEST_F(ServerTimeRequest, SendsSixteenZeroBytesAndTakesTheAnswer)
{
    const auto now = AskWhile([this](unsigned id) {
        DeliverEvent(object->ReplyWindow(), KyvernEventAnswer, id, 601, TwoIntegers(20260302, 93000));
    });
    EXPECT_EQ(now, std::pair(20260302, 93000));
    ASSERT_EQ(channel.sent.size(), 1u);
    EXPECT_EQ(channel.sent[0].functionCode, 601);
    EXPECT_EQ(channel.sent[0].body, std::vector<BYTE>(16, 0));
    EXPECT_EQ(channel.sent[0].replyWnd, object->ReplyWindow());
    EXPECT_EQ(channel.sent[0].timeoutSeconds, 30);
    // The answer came to the session's window: the trading view has nothing to relay.
    EXPECT_TRUE(view.relayed.empty());

    // Later readings need no request.
    clock.Advance(90'000);
    int time = 0;
    object->Manager()->GetServerDateTime(nullptr, &time);
    EXPECT_EQ(time, 93130);
    EXPECT_EQ(channel.sent.size(), 1u);
}

TEST_F(ServerTimeRequest, WithoutAnAnswerInThirtySecondsTheLocalClockAnswers)
{
    const auto now = AskWhile([this](unsigned) { clock.Advance(CServerClock::kWaitLimitMs); });
    EXPECT_EQ(now, std::pair(20260302, 80030));
    // The next request cancels the one that timed out.
    const unsigned first = channel.sent.back().id;
    (void)AskWhile([this](unsigned) { clock.Advance(CServerClock::kWaitLimitMs); });
    EXPECT_EQ(channel.cancelled, std::vector<unsigned>{first});
}

TEST_F(ServerTimeRequest, AnErrorAnswerEndsTheWaitAtOnceWithTheServersText)
{
    const std::uint64_t before = clock.Clock().TickMs();
    presenter.AnswerNextBox(IDOK);
    const auto now = AskWhile([this](unsigned id) {
        DeliverEvent(object->ReplyWindow(), KyvernEventAnswer, id, 2009, ErrorAnswerBody(1, "服务器忙"));
    });
    EXPECT_EQ(clock.Clock().TickMs(), before);
    EXPECT_EQ(now, std::pair(20260302, 80000));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "服务器忙");
    EXPECT_EQ(presenter.Boxes()[0].caption, "错误");
    EXPECT_EQ(object->ServerClock().RequestId(), 0u);
    EXPECT_TRUE(view.relayed.empty());
}

// The answer comes to the session's own window, so the session takes it even when the trading
// view went away while the request was out.
TEST_F(ServerTimeRequest, TheAnswerReachesTheSessionAfterTheTradingViewWent)
{
    const HWND reply = object->ReplyWindow();
    const auto now = AskWhile([this, reply](unsigned id) {
        object->SetTradeView(nullptr);
        DeliverEvent(reply, KyvernEventAnswer, id, 601, TwoIntegers(20260302, 93000));
    });
    EXPECT_EQ(now, std::pair(20260302, 93000));
    EXPECT_TRUE(object->ServerClock().HasBase());
}

TEST_F(ServerTimeRequest, ADroppedRequestEndsTheWaitToo)
{
    const auto now =
        AskWhile([this](unsigned id) { DeliverEvent(object->ReplyWindow(), KyvernEventDropped, id, 0, {}); });
    EXPECT_EQ(now, std::pair(20260302, 80000));
    EXPECT_FALSE(object->ServerClock().HasBase());
}

TEST(ServerTime, IsNotAskedForWithoutATradingView)
{
    FakeClockScope clock;
    clock.Clock().SetLocalTime(LocalTimeAt(2026, 3, 2, 8, 0, 0));
    CCorvanaObject object;
    EXPECT_FALSE(object.RequestServerTime());
    int date = 0;
    object.Manager()->GetServerDateTime(&date, nullptr);
    EXPECT_EQ(date, 20260302);
}

}  // namespace
