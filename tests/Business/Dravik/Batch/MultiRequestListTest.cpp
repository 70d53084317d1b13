/*
 * Checks how CMultiRequestList settles a batch of request ids and words its outcome. Requests are
 * entered with Add and settled by Accept, Refuse or TimeOut. TakeSummary yields text only once
 * nothing is pending, and only once per completion. The table cases run whole batches in varying
 * order. The later tests cover the cut of a long reason and a batch that grows after it was summed
 * up. Reasons go in as GBK, while summaries and stored reasons are compared as UTF-8.
 */
#include "Common/TradeHelpers/CMultiRequestList.h"

#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

SMultiRequestTexts NewIssueTexts()
{
    // The order matters: the reason recorded for a time-out, the summary with a failure (two
    // counts, then the last reason), and the summary when all were accepted, which has no reason.
    return {"新股批量申购请求超时！",
            "新股批量申购已提交，总共提交次数%d，已提交成功次数%d\r\n证券系统返回的可能原因：%s \r\n",
            "新股批量申购已提交，总共交易次数%d，已提交成功次数%d\r\n"};
}

// What happens to one request: 'a' answered, 'r' refused (with the text), 't' timed out.
struct SSettle {
    char kind;
    std::uint32_t id;
    std::string reason;
};

struct STrackerCase {
    const char* name;
    std::vector<std::uint32_t> sent;
    std::vector<SSettle> settles;
    std::string summary;
};

class MultiRequestTable : public testing::TestWithParam<STrackerCase> {};

TEST_P(MultiRequestTable, GivesOneSummaryWhenTheLastRequestIsSettled)
{
    const STrackerCase& c = GetParam();
    CMultiRequestList list(NewIssueTexts());
    for (std::uint32_t id : c.sent)
        list.Add(id);
    std::vector<std::string> summaries;
    for (const SSettle& settle : c.settles) {
        EXPECT_TRUE(list.InFlight());
        // Any kind other than 'a' or 'r' counts as a time-out, so a mistyped kind in a table row
        // would not be reported as such.
        const bool known = settle.kind == 'a'   ? list.Accept(settle.id)
                           : settle.kind == 'r' ? list.Refuse(settle.id, plat::Utf8ToGbk(settle.reason))
                                                : list.TimeOut(settle.id);
        EXPECT_TRUE(known);
        if (auto summary = list.TakeSummary())
            summaries.push_back(*summary);
    }
    // A late or repeated answer matches nothing and gives no second summary.
    EXPECT_FALSE(list.Accept(c.sent.front()));
    EXPECT_FALSE(list.TakeSummary());
    // An ASSERT, because front() on an empty vector below would be undefined.
    ASSERT_EQ(summaries.size(), 1U);
    EXPECT_EQ(summaries.front(), c.summary);
    EXPECT_TRUE(list.Complete());
    EXPECT_TRUE(list.PendingIds().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Batches, MultiRequestTable,
    testing::Values(
        STrackerCase{"InOrder",
                     {11, 12, 13},
                     {{'a', 11, ""}, {'a', 12, ""}, {'a', 13, ""}},
                     "新股批量申购已提交，总共交易次数3，已提交成功次数3\r\n"},
        STrackerCase{"OutOfOrder",
                     {11, 12, 13},
                     {{'a', 13, ""}, {'a', 11, ""}, {'a', 12, ""}},
                     "新股批量申购已提交，总共交易次数3，已提交成功次数3\r\n"},
        STrackerCase{"OkRefusedOk",
                     {11, 12, 13},
                     {{'a', 11, ""}, {'r', 12, "额度不足"}, {'a', 13, ""}},
                     "新股批量申购已提交，总共提交次数3，已提交成功次数2\r\n证券系统返回的可能原因：额度不足 \r\n"},
        STrackerCase{"TimeOutIsTheLastReason",
                     {11, 12, 13},
                     {{'r', 11, "额度不足"}, {'a', 12, ""}, {'t', 13, ""}},
                     "新股批量申购已提交，总共提交次数3，已提交成功次数1\r\n证券系统返回的可能原因：新股批量申购请求超"
                     "时！ \r\n"},
        STrackerCase{"ReasonWithPercentStaysText",
                     {5},
                     {{'r', 5, "%d%s%n"}},
                     "新股批量申购已提交，总共提交次数1，已提交成功次数0\r\n证券系统返回的可能原因：%d%s%n \r\n"}),
    [](const testing::TestParamInfo<STrackerCase>& info) { return std::string(info.param.name); });

// The limit is 511 bytes. Each character takes 2 bytes in GBK and 3 in UTF-8, so the even text
// keeps 255 characters (510 GBK bytes, 765 in UTF-8), while the odd one keeps "x" and 255
// characters, exactly 511 bytes.
TEST(MultiRequestList, CutsAReasonOf600GbkBytesOnAWholeCharacter)
{
    std::string utf8;
    for (int i = 0; i < 300; ++i)
        utf8 += "中";
    const std::string even = plat::Utf8ToGbk(utf8);  // 600 bytes: byte 511 would split a character
    const std::string odd = "x" + even;              // 601 bytes: 511 end on a whole character
    ASSERT_EQ(even.size(), 600U);
    CMultiRequestList list(NewIssueTexts());
    list.Add(7);
    list.Add(8);
    ASSERT_TRUE(list.Refuse(7, even));
    ASSERT_TRUE(list.Refuse(8, odd));
    EXPECT_EQ(list.Items()[0].reason, utf8.substr(0, 255 * 3));
    EXPECT_EQ(plat::Utf8ToGbk(list.Items()[1].reason), odd.substr(0, 511));
}

TEST(MultiRequestList, ALaterRequestOpensTheBatchAgainAndCountsEveryRequest)
{
    CMultiRequestList list(NewIssueTexts());
    list.Add(1);
    list.Add(2);
    EXPECT_FALSE(list.TakeSummary());
    EXPECT_TRUE(list.Accept(2));
    EXPECT_FALSE(list.TakeSummary());
    EXPECT_TRUE(list.Accept(1));
    EXPECT_EQ(list.TakeSummary(), "新股批量申购已提交，总共交易次数2，已提交成功次数2\r\n");
    // The settled requests stay in the list, so the next summary counts 3 and not 1.
    list.Add(3);
    EXPECT_TRUE(list.InFlight());
    EXPECT_FALSE(list.TakeSummary());
    EXPECT_TRUE(list.Accept(3));
    EXPECT_EQ(list.TakeSummary(), "新股批量申购已提交，总共交易次数3，已提交成功次数3\r\n");
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_FALSE(list.Accept(3));
}

}  // namespace
