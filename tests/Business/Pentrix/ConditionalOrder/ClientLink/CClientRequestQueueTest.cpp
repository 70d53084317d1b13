/*
 * Checks a queue that takes packets from the link and hands them out oldest first, and the
 * processor that works such a queue off on clock ticks. Test packets carry a running number behind
 * their head, so order and loss show up when the number is read back. The queue tests post and
 * take directly, once with a second thread posting. The processor tests use a fake clock, so
 * nothing is handled until the test advances it.
 */
#include "Business/Pentrix/ConditionalOrder/ClientLink/CClientRequestQueue.h"

#include "Business/Pentrix/ConditionalOrder/ClientLink/CQueuedRequestProcessor.h"
#include "Business/Pentrix/ConditionalOrder/ClientLink/ClientLinkTestKit.h"
#include "Platform/Wait.h"
#include "support/FakeClockScope.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace client_link_test;

namespace {

// The 12 bytes are the kind at 0, the length at 4 and the number at 8, all little-endian.
std::vector<BYTE> Numbered(DWORD kind, DWORD number)
{
    std::vector<BYTE> packet = Packet(kind, 12);
    le::Put32(packet.data() + 8, number);
    return packet;
}

// Offset 8 counts from the packet's own head, so this must read Packet() and not Bytes(), which
// holds the account as well.
DWORD NumberOf(const SQORBRequestItem& item)
{
    return le::Get32(item.Packet().data() + 8);
}

TEST(ClientRequestQueue, HandsOutCopiesOldestFirstWithTheirAccount)
{
    CClientRequestQueue queue;
    std::vector<BYTE> first = Numbered(8050, 1);
    first.resize(20, 0xee);  // bytes past the length field are not the packet's
    ASSERT_TRUE(queue.Post(0x11, 0x22, first));
    ASSERT_TRUE(queue.Post(3, 4, Numbered(8130, 2)));
    first.assign(first.size(), 0);  // the caller keeps its packet
    EXPECT_EQ(queue.Count(), 2u);

    const auto item = queue.TakeOldest();
    ASSERT_NE(item, nullptr);
    // The second argument of Post is the high half of the account: 0x22 shifted up by 32 bits plus
    // 0x11 gives 0x2200000011.
    EXPECT_EQ(item->FundAccount(), 0x2200000011);
    EXPECT_EQ(item->Kind(), 8050u);
    EXPECT_EQ(item->Bytes().size(), 20u);  // the 12-byte packet and the account
    EXPECT_EQ(NumberOf(*item), 1u);
    EXPECT_EQ(queue.TakeOldest()->Kind(), 8130u);
    EXPECT_EQ(queue.TakeOldest(), nullptr);
}

TEST(ClientRequestQueue, DropsPacketsWhoseLengthIsNoPacketsLength)
{
    CClientRequestQueue queue;
    struct Case {
        const char* name;
        DWORD length;
        std::size_t bytes;
        bool taken;
    };
    // A length is taken from 8 up to the number of bytes handed over. 2'147'483'640 plus the 8
    // account bytes is 2^31, one more than a signed 32-bit sum can hold.
    for (const Case c :
         {Case{"belowHead", 7, 8, false}, Case{"headOnly", 8, 8, true}, Case{"pastTheBytes", 13, 12, false},
          Case{"nearTwoGiB", 2'147'483'640, 12, false}, Case{"shorterThanAHead", 0, 4, false}}) {
        // Fewer bytes than a head are no packet at all.
        std::vector<BYTE> packet(c.bytes, 0);
        // Packet writes an 8-byte head, so the 4-byte case has to keep its plain zeros.
        if (c.bytes >= 8) {
            packet = Packet(8050, c.bytes);
            le::Put32(packet.data() + 4, c.length);
        }
        EXPECT_EQ(queue.Post(1, 0, packet), c.taken) << c.name;
    }
    EXPECT_EQ(queue.Count(), 1u);
}

TEST(ClientRequestQueue, NodesComeInBlocksOfFiveThousandAndGoWhenAllAreBack)
{
    CClientRequestQueue queue;
    // One packet more than a block holds, so the last one forces a second block.
    for (DWORD i = 0; i < 5'001; ++i)
        ASSERT_TRUE(queue.Post(1, 0, Numbered(8050, i)));
    EXPECT_EQ(queue.PoolBlocks(), 2u);
    for (DWORD i = 0; i < 5'000; ++i)
        ASSERT_EQ(NumberOf(*queue.TakeOldest()), i);
    EXPECT_EQ(queue.PoolBlocks(), 2u);  // one node is still out
    ASSERT_EQ(NumberOf(*queue.TakeOldest()), 5'000u);
    EXPECT_EQ(queue.PoolBlocks(), 0u);

    for (DWORD i = 0; i < 3; ++i)
        ASSERT_TRUE(queue.Post(1, 0, Numbered(8050, i)));
    // Clear has to give the nodes back just as taking them does, or the block would stay.
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0u);
    EXPECT_EQ(queue.PoolBlocks(), 0u);
}

TEST(ClientRequestQueue, PacketsPostedFromAnotherThreadAllArriveInOrder)
{
    CClientRequestQueue queue;
    constexpr DWORD kPackets = 10'000;
    std::thread link([&] {
        for (DWORD i = 0; i < kPackets; ++i)
            (void)queue.Post(1, 0, Numbered(8201, i));
    });
    DWORD next = 0;
    // The loop counts packets instead of stopping at an empty queue, which may just mean that the
    // other thread has not posted yet.
    while (next < kPackets) {
        if (auto item = queue.TakeOldest())
            ASSERT_EQ(NumberOf(*item), next++);
        else
            std::this_thread::yield();
    }
    link.join();
    EXPECT_EQ(queue.Count(), 0u);
}

// A handler that shows a dialog runs its message loop; packets the link posts meanwhile are
// worked off inside it by later ticks, one at a time.
TEST(QueuedRequestProcessor, PacketsPostedWhileADialogIsOpenAreWorkedOffNested)
{
    FakeClockScope fake;
    std::vector<std::string> log;
    int depth = 0;
    std::unique_ptr<CQueuedRequestProcessor> processor;
    // The handler reaches the processor through the captured pointer, which is why the pointer is
    // declared first and filled afterwards.
    processor = std::make_unique<CQueuedRequestProcessor>([&](const SQORBRequestItem& item) {
        log.push_back(std::to_string(NumberOf(item)) + "@" + std::to_string(depth));
        if (NumberOf(item) != 1)
            return;
        ++depth;
        std::thread link([&] { (void)processor->Queue().Post(1, 0, Numbered(8050, 2)); });
        // Joining here makes sure packet 2 is queued before the nested tick comes.
        link.join();
        // The permission dialog's loop: the next tick comes while it runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { fake.Advance(CQueuedRequestProcessor::kIntervalMs); },
            Qt::QueuedConnection);
        const auto outcome = plat::PumpUntil([&] { return log.size() == 2; }, 1'000);
        EXPECT_EQ(outcome, plat::WaitOutcome::Done);
        --depth;
    });
    ASSERT_TRUE(processor->Queue().Post(1, 0, Numbered(8050, 1)));
    fake.Advance(CQueuedRequestProcessor::kIntervalMs);
    (void)plat::PumpUntil([&] { return log.size() == 2; }, 1'000);
    // "2@1" means packet 2 was handled at depth 1, inside the handler of packet 1. Handled after
    // it, the entry would read "2@0".
    EXPECT_EQ(log, (std::vector<std::string>{"1@0", "2@1"}));
    EXPECT_EQ(processor->Queue().Count(), 0u);
}

// An owner not ready yet lets the queue fill; its ticks start with Start, oldest first.
TEST(QueuedRequestProcessor, NotStartedItKeepsWhatIsPostedUntilStarted)
{
    FakeClockScope fake;
    std::vector<DWORD> worked;
    CQueuedRequestProcessor processor([&](const SQORBRequestItem& item) { worked.push_back(NumberOf(item)); }, false);
    ASSERT_TRUE(processor.Queue().Post(1, 0, Numbered(8050, 1)));
    ASSERT_TRUE(processor.Queue().Post(1, 0, Numbered(8130, 2)));
    // Three whole intervals pass, so a timer already running would have emptied the queue.
    fake.Advance(CQueuedRequestProcessor::kIntervalMs * 3);
    EXPECT_TRUE(worked.empty());
    EXPECT_EQ(processor.Queue().Count(), 2u);
    processor.Start();
    // A single interval after Start is enough for both waiting packets.
    fake.Advance(CQueuedRequestProcessor::kIntervalMs);
    EXPECT_EQ(worked, (std::vector<DWORD>{1, 2}));
}

}  // namespace
