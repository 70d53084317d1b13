/*
 * Follows a batch of sent orders from Begin through Add to one outcome each: accepted, refused or
 * timed out. Outcomes are matched by request id, and the batch is complete once none is pending;
 * the summary and the accepted records are read from it.
 */
#include "Business/Pentrix/SpecialOrders/CPreEmbedBatch.h"

#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

namespace {

TEST(PreEmbedBatch, ThreeSentOneRefusedQuotesTheTextAndRemovesTheAccepted)
{
    CPreEmbedBatch batch;
    batch.Begin();
    batch.Add(11, 0, 101);
    batch.Add(12, 1, 102);
    batch.Add(13, 2, 103);
    ASSERT_TRUE(batch.Accept(11));
    EXPECT_FALSE(batch.Complete());
    // The reason goes in as GBK, while the summary quotes it as UTF-8.
    ASSERT_TRUE(batch.Refuse(12, plat::Utf8ToGbk("资金不足")));
    EXPECT_EQ(batch.PendingIds(), std::vector<std::uint32_t>{13});
    ASSERT_TRUE(batch.Accept(13));
    EXPECT_TRUE(batch.Complete());
    EXPECT_EQ(batch.AcceptedRecords(), (std::set<std::uint64_t>{101, 103}));
    EXPECT_EQ(batch.SummaryText(),
              "预埋单交易已提交，总共交易次数3，已提交成功次数2，\r\n证券系统返回的可能原因：资金不足 "
              "\r\n\r\n是否需要刷新？（点\"确定\"刷新，点\"取消\"不刷新）");
}

TEST(PreEmbedBatch, AnswersOfAnOlderBatchOrRepeatedMatchNothing)
{
    CPreEmbedBatch batch;
    batch.Begin();
    batch.Add(21, 0, 201);
    // Starting again forgets id 21, so its late answer finds nothing.
    batch.Begin();
    batch.Add(22, 0, 202);
    EXPECT_EQ(batch.Accept(21), nullptr);
    EXPECT_EQ(batch.Accept(0), nullptr);
    EXPECT_FALSE(batch.Complete());
    // A time-out is an outcome too: the refusal after it matches nothing and leaves the message as
    // it was.
    ASSERT_TRUE(batch.TimeOut(22));
    EXPECT_EQ(batch.Refuse(22, "late"), nullptr);
    EXPECT_EQ(batch.Items()[0].message, "委托请求超时！");
    EXPECT_TRUE(batch.AcceptedRecords().empty());
    EXPECT_EQ(batch.SummaryText().find("总共交易次数1，已提交成功次数0"), std::string("预埋单交易已提交，").size());

    CPreEmbedBatch empty;
    // A batch without orders does not count as complete.
    EXPECT_FALSE(empty.Complete());
}

}  // namespace
