/*
 * Messages posted to the helper wait there until its owner dispatches or destroys it, and
 * RecordingSink notes what arrives, in which order and with which teardown value. The tests cover
 * posting from workers, from inside the sink, without a sink and during dispatch. The helper is
 * given a bare pointer to the sink, so each test declares the sink first and lets it outlive the
 * helper, whose destructor may still call it.
 */
#include "Common/Utility/CSafeMessageHelper.h"

#include "Common/Utility/ISafeMessageEvent.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using Call = std::tuple<int, int, int, int>;  // teardown, message, wParam, lParam

class RecordingSink final : public ISafeMessageEvent {
public:
    int OnSafeMessage(int teardown, int message, int wParam, int lParam) override
    {
        calls.emplace_back(teardown, message, wParam, lParam);
        // Runs after the call is stored, so a hook that reads calls.size() sees 1 during the first
        // delivery.
        if (onCall)
            onCall();
        return 0;
    }
    // Has no lock, which holds as long as deliveries happen on the test's own thread.
    std::vector<Call> calls;
    std::function<void()> onCall;
};

TEST(SafeMessageHelper, PostsFromAWorkerArriveInOrderOnDispatch)
{
    RecordingSink sink;
    CSafeMessageHelper helper(10);
    helper.SetEventSink(&sink);
    std::thread worker([&] {
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(helper.PostSafeMessage(0xC100, i, -i), 1);
    });
    // Joining first puts all three posts before the check, so an empty list shows that posting
    // alone delivers nothing.
    worker.join();
    EXPECT_TRUE(sink.calls.empty());  // nothing is delivered before the owner dispatches

    helper.DispatchMessages();
    EXPECT_EQ(sink.calls, (std::vector<Call>{{0, 0xC100, 1, -1}, {0, 0xC100, 2, -2}, {0, 0xC100, 3, -3}}));
    helper.DispatchMessages();
    EXPECT_EQ(sink.calls.size(), 3u);
}

TEST(SafeMessageHelper, ItemsPostedByTheSinkWaitForTheNextDispatch)
{
    RecordingSink sink;
    CSafeMessageHelper helper(10);
    helper.SetEventSink(&sink);
    sink.onCall = [&] {
        // Without this test each delivery would post another message. The post happens inside
        // DispatchMessages, so a queue lock held across the sink call could block here.
        if (sink.calls.size() == 1)
            helper.PostSafeMessage(2, 0, 0);
    };
    helper.PostSafeMessage(1, 0, 0);
    helper.DispatchMessages();
    EXPECT_EQ(sink.calls, (std::vector<Call>{{0, 1, 0, 0}}));
    helper.DispatchMessages();
    EXPECT_EQ(sink.calls, (std::vector<Call>{{0, 1, 0, 0}, {0, 2, 0, 0}}));
}

TEST(SafeMessageHelper, ItemsLeftAtDestructionArriveWithTeardownOne)
{
    RecordingSink sink;
    {
        CSafeMessageHelper helper(10);
        helper.SetEventSink(&sink);
        helper.PostSafeMessage(7, 1, 2);
        helper.PostSafeMessage(8, 3, 4);
    }
    EXPECT_EQ(sink.calls, (std::vector<Call>{{1, 7, 1, 2}, {1, 8, 3, 4}}));
}

TEST(SafeMessageHelper, WithoutASinkItemsAreDropped)
{
    RecordingSink sink;
    auto helper = std::make_unique<CSafeMessageHelper>(10);
    helper->PostSafeMessage(1, 0, 0);
    helper->DispatchMessages();
    // The dispatch without a sink has already dropped the first message; setting a sink later must
    // not bring it back.
    helper->SetEventSink(&sink);
    helper->DispatchMessages();
    helper->PostSafeMessage(2, 0, 0);
    helper->SetEventSink(nullptr);
    helper.reset();
    EXPECT_TRUE(sink.calls.empty());
}

TEST(SafeMessageHelper, ConcurrentPostersLoseNothingAndKeepTheirOwnOrder)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    RecordingSink sink;
    CSafeMessageHelper helper(10);
    helper.SetEventSink(&sink);
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&helper, t] {
            for (int i = 0; i < kPerThread; ++i)
                helper.PostSafeMessage(t, i, 0);
        });
    // The rounds need not cover all posts: what is left is taken by the dispatch after the joins.
    for (int round = 0; round < 20; ++round)
        helper.DispatchMessages();  // while they post
    for (auto& poster : posters)
        poster.join();
    helper.DispatchMessages();

    ASSERT_EQ(sink.calls.size(), static_cast<std::size_t>(kThreads * kPerThread));
    // Holds the wParam expected next from each thread, whose index travels as the message number.
    // Threads may interleave freely, but each one's posts must count 0, 1, 2 up to 499.
    std::array<int, kThreads> next{};
    for (const auto& [teardown, message, wParam, lParam] : sink.calls) {
        EXPECT_EQ(teardown, 0);
        EXPECT_EQ(wParam, next[static_cast<std::size_t>(message)]++);
    }
}

}  // namespace
