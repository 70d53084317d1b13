#include "Business/Pentrix/ConditionalOrder/Windows/CPolicyViewWorker.h"

#include "Business/Pentrix/ConditionalOrder/Engine/PolicyServerTestKit.h"
#include "HistoryBufferKit.h"
#include "ListedGroupKit.h"

#include <gtest/gtest.h>

#include <set>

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

// A last 6160 page of count buy groups that another client submitted today, one listed policy
// each, that pass the server record checks.
std::vector<BYTE> ListedBuyGroups(int count)
{
    CBytes page = PageHead(kTue, static_cast<DWORD>(count), true, 0, 0, 0);
    for (int i = 0; i < count; ++i) {
        const std::int32_t groupId = 5000 + i;
        const auto record = ListedBuyGroupRecord(groupId, kTue);
        STavroPolicyItem policy;
        policy.tradeDate = kTue;
        policy.groupId = groupId;
        policy.policyId = 1;
        policy.isBuy = 1;
        policy.qty = 100;
        policy.timeBegin = 93000;
        policy.timeEnd = 150000;
        policy.secuid = "A123456789";
        policy.stockCode = "600000";
        policy.blockCount = 1;
        policy.options = CBytes().U16(50005).U16(9).U8(0).U8(0).U8(1).Zero(8).Take();
        std::vector<BYTE> bytes;
        EXPECT_TRUE(AppendTavroPolicyItem(policy, bytes));
        page.Raw(record).U32(1).Zero(8).Raw(bytes).Raw(StatusElement(groupId, 1));
    }
    return page.Take();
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

// The job rebuilds 400 groups while the UI thread keeps reading the store and taking what the job
// hands over: the store is only ever touched on this thread (under ThreadSanitizer, any touch
// from the worker is reported).
TEST_F(PolicyViewWorker, RebuildsFourHundredGroupsWhileTheUiThreadReadsTheStore)
{
    ASSERT_TRUE(client.RequestPolicyGroupList(kTue, 0, 100, 0, text)) << text;
    Answer(Last().id, 6160, ListedBuyGroups(400));
    ASSERT_EQ(client.GroupList().size(), 400u);
    // The UI thread reads every group's orders between the worker's steps, and at each refresh
    // the job asks for: on a loaded machine the job may be done before the loop first looks.
    std::size_t reads = 0;
    const auto readOrders = [&] {
        for (const SPolicyGroup* group : store.Groups())
            reads += group->ItemCount() > 0 ? 1 : 0;
    };
    CPolicyViewWorker::SParts parts = Parts();
    parts.refresh = [&] {
        ++refreshes;
        readOrders();
    };
    CPolicyViewWorker worker(parts);
    ASSERT_TRUE(worker.Start(CPolicyViewWorker::kRebuildFromList));
    while (worker.Busy()) {
        worker.Dispatch();
        readOrders();
    }
    worker.Dispatch();
    EXPECT_GT(reads, 0u);
    std::set<std::int32_t> live;
    for (const SPolicyGroup* group : store.Groups())
        if (group->IsLive())
            live.insert(group->Get(policy_group_field::kGroupId));
    EXPECT_EQ(live.size(), 400u);
    EXPECT_EQ(*live.begin(), 5000);
    EXPECT_GE(refreshes, 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
