#include "Business/Pentrix/ConditionalOrder/Windows/CPolicyViewWorker.h"

#include "Business/Pentrix/ConditionalOrder/Engine/PolicyServerTestKit.h"
#include "HistoryBufferKit.h"

#include <gtest/gtest.h>

using namespace policy_server_test;

namespace {

// A history download of no orders and no groups; corrupt: its digest does not match.
std::vector<BYTE> EmptyHistory(bool corrupt)
{
    std::vector<BYTE> buffer = SealHistory(HistoryBodyHead(), 0, 0);
    if (corrupt)
        buffer[20] ^= 1;
    return buffer;
}

class PolicyViewWorker : public PolicyServerFixture {
protected:
    void Download(const std::vector<BYTE>& history)
    {
        manager.onSend = [&](const SentRequest& r) {
            if (r.code == 5400)
                AnswerLater(r.id, 5400, HistoryPage(kMon, static_cast<DWORD>(history.size()), 0, history));
        };
        ASSERT_TRUE(client.RequestHistoryPolicies(kMon, text, 0)) << text;
        ASSERT_EQ(client.HistoryData().size(), history.size());
    }
    CPolicyViewWorker::SParts Parts()
    {
        CPolicyViewWorker::SParts parts;
        parts.server = &client;
        parts.store = &store;
        parts.refresh = [this] { ++refreshes; };
        parts.showError = [this](const std::string& t) { errors.push_back(t); };
        return parts;
    }

    int refreshes = 0;
    std::vector<std::string> errors;
};

TEST_F(PolicyViewWorker, HistoryFailureReachesTheUiOnlyThroughTheQueue)
{
    Download(EmptyHistory(true));
    CPolicyViewWorker worker(Parts());
    ASSERT_TRUE(worker.Start(CPolicyViewWorker::kParseHistory));
    worker.Stop();  // waits until the job has returned
    EXPECT_FALSE(worker.Busy());
    EXPECT_TRUE(errors.empty()) << "nothing is shown from the worker thread";
    worker.Dispatch();
    EXPECT_EQ(errors, std::vector<std::string>{"历史条件单内容解析失败-请重试！"});
    EXPECT_EQ(refreshes, 0);
}

TEST_F(PolicyViewWorker, JobsRefreshAtTheirEndAndUnknownJobsDoNotStart)
{
    CPolicyViewWorker worker(Parts());
    EXPECT_FALSE(worker.Start(CPolicyViewWorker::kParseHistory)) << "no download held";
    EXPECT_FALSE(worker.Start(3));
    Download(EmptyHistory(false));
    ASSERT_TRUE(worker.Start(CPolicyViewWorker::kParseHistory));
    worker.Stop();
    worker.Dispatch();
    // The stop may have come before the job looked at its groups; either way it refreshed
    // at most once and showed nothing.
    EXPECT_LE(refreshes, 1);
    EXPECT_TRUE(errors.empty());
    // The group-list job with no server policies has nothing to do.
    ASSERT_TRUE(worker.Start(CPolicyViewWorker::kRebuildFromList));
    worker.Stop();
    worker.Dispatch();
    EXPECT_TRUE(errors.empty());
}

}  // namespace
