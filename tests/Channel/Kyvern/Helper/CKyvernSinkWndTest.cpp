// Delivery of queued events: who gets which event, once, and receivers that call back.
#include "Channel/Kyvern/EndToEnd/KyvernChannelRig.h"
#include "Channel/Kyvern/Helper/CKyvernHelper.h"

#include <gtest/gtest.h>

using namespace kyvern_test;

namespace {

enum class Target { Requester, PushWindow, EventWindow, Nobody };

struct DeliveryCase {
    const char* name;
    int event;
    WORD functionCode;
    bool pendingId;  // the record carries the id of a request still waiting
    bool pushWindowSet;
    // who gets the first event; what becomes of the second is judged in the test's switch
    Target expected;
};

const DeliveryCase kDeliveryCases[] = {
    {"answerOfPendingRequest", KyvernEventAnswer, 2015, true, false, Target::Requester},
    {"timeoutOfPendingRequest", KyvernEventTimeout, 0, true, false, Target::Requester},
    {"droppedPendingRequest", KyvernEventDropped, 0, true, false, Target::Requester},
    {"answerNobodyWaitsFor", KyvernEventAnswer, 2015, false, true, Target::Nobody},
    {"pushWithPushWindow", KyvernEventAnswer, 153, false, true, Target::PushWindow},
    {"otherPushWithPushWindow", KyvernEventAnswer, 154, false, true, Target::PushWindow},
    {"pushWithoutPushWindow", KyvernEventAnswer, 153, false, false, Target::Nobody},
    {"pushForAPendingIdGoesToTheRequester", KyvernEventAnswer, 154, true, true, Target::Requester},
    {"channelLostGoesToTheEventWindow", KyvernEventChannelLost, 0, false, false, Target::EventWindow},
};

class SinkDelivery : public ::testing::TestWithParam<DeliveryCase> {};

// Builds a queue record by hand, so the test can queue combinations of event, id and function code
// without the server producing them.
std::unique_ptr<SKyvernQueuedEvent> Event(int event, unsigned id, HWND window, WORD code, std::vector<BYTE> data = {})
{
    auto e = std::make_unique<SKyvernQueuedEvent>();
    e->record.event = event;
    e->record.requestId = id;
    e->record.window = window;
    e->record.functionCode = code;
    e->data = std::move(data);
    return e;
}

}  // namespace

TEST_P(SinkDelivery, FollowsTheTable)
{
    const DeliveryCase& c = GetParam();
    CKyvernChannelRig rig;
    CEventWindow requester;
    CEventWindow pushWindow;
    // The rig's window is the helper's event window.
    ASSERT_EQ(rig.ConnectAndLogin(), 1);
    // A real answer would settle the request before the hand-made event does. Waiting for the held
    // answer below also shows that the request reached the peer and is not merely queued.
    rig.peer.HoldAnswers(true);  // the request stays pending
    const unsigned id = rig.SendText("410502", 30, requester.GetSafeHwnd());
    ASSERT_TRUE(rig.peer.WaitFor([&] { return rig.peer.HeldAnswerCount() == 1; }));
    if (c.pushWindowSet)
        rig.helper->SetPushWindow(pushWindow.GetSafeHwnd());

    // Only one request is waiting, so id + 1000 matches none.
    const unsigned recordId = c.pendingId ? id : id + 1000;
    rig.helper->QueueEvent(Event(c.event, recordId, requester.GetSafeHwnd(), c.functionCode, {1, 2, 3}));
    ASSERT_TRUE(PumpUntilOrCap([&] { return rig.helper->QueuedEventCount() == 0; }));
    // A second event for the same id never arrives.
    rig.helper->QueueEvent(Event(c.event, recordId, requester.GetSafeHwnd(), c.functionCode));
    ASSERT_TRUE(PumpUntilOrCap([&] { return rig.helper->QueuedEventCount() == 0; }));

    const std::size_t requesterSaw = requester.events.size();
    const std::size_t pushSaw = pushWindow.events.size();
    const std::size_t eventWindowSaw = rig.window.events.size();
    switch (c.expected) {
    // The first event uses up the pending entry, so the second finds no requester. With code 154
    // and a push window set it becomes a push, hence pushSaw 1; with 2015 or 0 it goes nowhere.
    case Target::Requester:
        ASSERT_EQ(requesterSaw, 1u);
        EXPECT_EQ(requester.events[0].data, (std::vector<BYTE>{1, 2, 3}));
        // Once its id is answered, a pushed packet with that id is a push like any other.
        EXPECT_EQ(pushSaw, c.pushWindowSet && (c.functionCode == 153 || c.functionCode == 154) ? 1u : 0u);
        EXPECT_EQ(eventWindowSaw, 0u);
        break;
    case Target::PushWindow:
        EXPECT_EQ(pushSaw, 2u);  // pushes are not requests: each one arrives
        EXPECT_EQ(requesterSaw + eventWindowSaw, 0u);
        break;
    // A lost channel is not tied to a pending id, so neither record uses anything up and both
    // arrive.
    case Target::EventWindow:
        EXPECT_EQ(requesterSaw, 2u);  // event 100 goes to the record's window, here the requester
        EXPECT_EQ(pushSaw, 0u);
        break;
    case Target::Nobody: EXPECT_EQ(requesterSaw + pushSaw + eventWindowSaw, 0u); break;
    }
}

INSTANTIATE_TEST_SUITE_P(KyvernSink, SinkDelivery, ::testing::ValuesIn(kDeliveryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Release is called from inside the delivery of the helper's own first event, so that delivery has
// to cope with the helper going away in mid-call and the second event has to be discarded with it.
TEST(KyvernSink, AReceiverMayReleaseTheHelperWhileEventsWait)
{
    CKyvernChannelRig rig;
    CKyvernHelper* helper = rig.MakeHelper();
    CEventWindow receiver;
    int handled = 0;
    receiver.onEvent = [&](const TradeEventRecord&) {
        ++handled;
        rig.Forget(helper);
        helper->Release();
    };
    rig.SendText("410502", 30, receiver.GetSafeHwnd(), helper);
    rig.SendText("410502", 30, receiver.GetSafeHwnd(), helper);
    ASSERT_TRUE(PumpUntilOrCap([&] { return handled == 1; }));
    // The second 130 went with the helper.
    rig.SendText("410502");
    ASSERT_TRUE(rig.WaitForEvents(1));
    // The request on the rig's own helper keeps the thread's messages moving. Had the second event
    // survived, handled would be 2 by now and Release would have run twice.
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(receiver.events.size(), 1u);
}

TEST(KyvernSink, AReceiverMaySendFromItsHandler)
{
    CKyvernChannelRig rig;
    ASSERT_EQ(rig.ConnectAndLogin(), 1);
    unsigned second = 0;
    rig.window.onEvent = [&](const TradeEventRecord& record) {
        // second is still 0 only for the first answer. Without this condition the answer to the
        // second request would send a third, and so on without end.
        if (second == 0 && record.event == KyvernEventAnswer)
            second = rig.SendText("410501");
    };
    rig.SendText("410502");
    ASSERT_TRUE(rig.WaitForEvents(2));
    EXPECT_EQ(rig.window.events[1].requestId, second);
    EXPECT_EQ(rig.window.events[1].event, KyvernEventAnswer);
}
