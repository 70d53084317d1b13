/*
 * Checks the voting rules that need no view: motion rows turned into page calls, votes checked for
 * completeness and split out of the page's payload, accounts ordered for a meeting, and the dates
 * of a result query read. Tables and payloads go in as text. A refusal is worked out from the
 * motions and the payload together, and an empty refusal means that the votes may go.
 */
#include "Business/Sablet/Voting/VotingRules.h"

#include "Common/Records/SAccountInfo.h"
#include "Common/Request/CTextTable.h"
#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Puts the column row in front, so callers list number, text, kind, seats, market and meeting. A
// failed parse is recorded and the table is returned anyway.
std::unique_ptr<CTextTable> Motions(const std::string& rows)
{
    auto table = std::make_unique<CTextTable>();
    EXPECT_TRUE(table->Parse(plat::Utf8ToGbk("vid,vinfo,vtype,vleijino,tpmarket,meetingseq;" + rows)));
    return table;
}

TEST(VotingRules, MotionRowsCarryTheirGroupsSeats)
{
    // 5.00 heads group 5 with 2 seats, which 5.01 and 5.02 take over. 6.01 has no heading row to
    // take seats from and is left out, while 7.01 brings its own 3. The cumulative rows .5 and 8
    // are dropped for the form of their numbers and 9.00 for its kind. Lower-case p and l count
    // like the capitals.
    const auto motions = Motions("1.00,年报,P,,1,M1;2.00,预算,p,,1,M1;5.00,选举董事,L,2,1,M1;5.01,张三,L,,1,M1;"
                                 "5.02,李四,l,,1,M1;6.01,孤立候选人,L,,1,M1;7.01,自带席位,L,3,1,M1;.5,坏号,L,1,1,M1;"
                                 "8,无点,L,1,1,M1;9.00,其他,X,,1,M1;");
    // The last two fields of a cumulative row are the seats and the group: 5.02 ends in 2&5.
    EXPECT_EQ(MotionPageCalls(*motions), (std::vector<SPageCall>{
                                             {"addPTTPRow", {"1.00&年报"}},
                                             {"addPTTPRow", {"2.00&预算"}},
                                             {"addLJTPRow", {"5.00&选举董事&当选人数：2&2&5"}},
                                             {"addLJTPRow", {"5.01&张三&numtext&2&5"}},
                                             {"addLJTPRow", {"5.02&李四&numtext&2&5"}},
                                             {"addLJTPRow", {"7.01&自带席位&numtext&3&7"}},
                                         }));
}

TEST(VotingRules, VotesAreCheckedBeforeAnythingIsSent)
{
    // With motions 1 and 10 together, a plain text search for vid=1 would also find vid=10, so
    // numbers have to be compared whole.
    const auto ordinary = Motions("1,年报,P,,1,M1;2,预算,P,,1,M1;10,分红,P,,1,M1;");
    const auto both = Motions("1,年报,P,,1,M1;5.00,选举,L,2,1,M1;5.01,张三,L,,1,M1;");
    struct Case {
        const CTextTable* motions;
        const char* payload;
        const char* refusal;
    };
    // Ordinary motions are missed one by one, cumulative ones by group: a vote for 5.01 alone
    // satisfies group 5. A vote with an empty value counts as none, which is why the fourth case
    // names motion 1 besides 10.
    const Case cases[] = {
        {ordinary.get(),
         "tpsel:600000 浦发|gddmsel:A1 上海|PTTP:vid=1,value=1;&vid=2,value=2;&vid=10,value=3;|LJTP:", ""},
        {ordinary.get(), "PTTP:vid=1,value=1;&vid=10,value=3;|LJTP:", "议案：2,  未表决，请表决后再提交！"},
        // Motion 1 is not answered by the vote of motion 10.
        {ordinary.get(), "PTTP:vid=10,value=3;&vid=2,value=1;|", "议案：1,  未表决，请表决后再提交！"},
        {ordinary.get(), "PTTP:vid=1,value=;&vid=2,value=1;|", "议案：1,  10,  未表决，请表决后再提交！"},
        {both.get(), "PTTP:vid=1,value=1;|LJTP:", "议案组：5 未表决，请表决后再提交！"},
        {both.get(), "PTTP:vid=1,value=1;|LJTP:vid=5.01,value=300;", ""},
        {both.get(), "PTTP:|LJTP:vid=5.01,value=300;", "议案：1,  未表决，请表决后再提交！"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VoteRefusal(*c.motions, c.payload), c.refusal) << c.payload;

    // Stock and account end at the first space, so the names after them are cut off. The vote for
    // 2 has no value and is dropped, and the stray "&" after it makes no vote of its own.
    const SVotePayload votes =
        ParseVotePayload("tpsel:600000 浦发银行|gddmsel:A123456789 "
                         "上海A股|PTTP:vid=1,value=1;&vid=2,value=;&|LJTP:vid=5.01,value=300;&vid=5.02,value=100;");
    EXPECT_EQ(votes.stock, "600000");
    EXPECT_EQ(votes.account, "A123456789");
    EXPECT_EQ(votes.ordinary, (std::vector<SVote>{{"1", "1"}}));
    EXPECT_EQ(votes.cumulative, (std::vector<SVote>{{"5.01", "300"}, {"5.02", "100"}}));
    // A missing account part gives an empty account, not a failure.
    EXPECT_EQ(ParseVotePayload("tpsel:600000|PTTP:vid=1,value=1;|").account, "");
}

TEST(VotingRules, TheMeetingsMarketLeadsTheAccountChoice)
{
    // Four records, of which two can be offered: the one of market 2 gets no name below, and the
    // one of market 9 is left out although it has a name.
    SAccountInfo account(4);
    const char* markets[] = {"0", "1", "9", "2"};
    const char* secuids[] = {"0123456789", "A123456789", "X1", "C1"};
    for (int i = 0; i < 4; ++i) {
        SKyvernAccountRecord record;
        record.marketCode = markets[i];
        record.shareholderAccount = secuids[i];
        account.SetLoginRecord(i, record);
    }
    const auto names = [](char market) -> std::string {
        switch (market) {
        case '0': return "深圳A股";
        case '1': return "上海A股";
        case '9': return "其他";
        default: return "";
        }
    };
    // The meeting's market moves to the front and the other account follows; every entry ends with
    // "&".
    EXPECT_EQ(BuildAccountChoice(&account, "1", names), "A123456789 上海A股&0123456789 深圳A股&");
    EXPECT_EQ(BuildAccountChoice(&account, "0", names), "0123456789 深圳A股&A123456789 上海A股&");
    // A market without a named record leads with nothing.
    EXPECT_EQ(BuildAccountChoice(&account, "2", names), "0123456789 深圳A股&A123456789 上海A股&");
    // A null account gives an empty choice.
    EXPECT_EQ(BuildAccountChoice(nullptr, "1", names), "");
}

TEST(VotingRules, ResultQueryDates)
{
    struct Case {
        const char* payload;
        EVoteDates result;
        unsigned begin;
        unsigned end;
    };
    // Reversed dates are still both filled in, while a missing or invalid one leaves both at zero,
    // even if the other is good. 2026-02-30 has the right form but is no calendar day. Slashes and
    // single digits are accepted: 2026/3/1 gives 20260301.
    const Case cases[] = {
        {"DateBegin=2026-02-15&DateEnd=2026-03-01", EVoteDates::Valid, 20260215, 20260301},
        {"DateBegin=2026/3/1&DateEnd=2026/3/1", EVoteDates::Valid, 20260301, 20260301},
        {"DateBegin=2026-03-01&DateEnd=2026-02-15", EVoteDates::Reversed, 20260301, 20260215},
        {"DateBegin=2026-02-30&DateEnd=2026-03-01", EVoteDates::Invalid, 0, 0},
        {"DateBegin=abc&DateEnd=2026-03-01", EVoteDates::Invalid, 0, 0},
        {"DateBegin=&DateEnd=2026-03-01", EVoteDates::Missing, 0, 0},
        {"DateBegin=2026-03-01", EVoteDates::Missing, 0, 0},
    };
    for (const Case& c : cases) {
        // A new struct for each case, so dates of the case before cannot pass for this one's.
        SVoteDates dates;
        EXPECT_EQ(ParseVoteDates(c.payload, dates), c.result) << c.payload;
        EXPECT_EQ(dates.begin, c.begin) << c.payload;
        EXPECT_EQ(dates.end, c.end) << c.payload;
    }
}

}  // namespace
