/*
 * Feeds built server answers into CMarketStaticData and checks what it then reports about codes,
 * names, risk, purchase permission and previous close prices. An answer is matched to a request
 * item by request id; its records then serve the lookups by stock code. Opening prices refer to a
 * stock by the index from its code record, so the price test loads codes as well as an opening
 * answer. The last test needs no such object and checks the plain code classifiers.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/CMarketStaticData.h"
#include "Business/Pentrix/ConditionalOrder/Engine/StaticDataTestKit.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/TradingWeekDates.h"
#include "Common/Securities/SecurityClass.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/GbkCodec.h"
#include "support/FakeClockScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace static_data_test;

class MarketStaticData : public ::testing::Test {
protected:
    // Items in their order: SH opening, SZ opening, SH code table, SZ code table.
    bool Answer(std::size_t item, const std::vector<BYTE>& answer, std::string& text)
    {
        // Plants the id the answer will carry, 40 to 43 for items 0 to 3. It has to be set before
        // each answer, because a handled answer resets the item's id to 0.
        data.Items()[item].requestId = 40 + static_cast<unsigned>(item);
        return data.OnStaticAnswer(40 + static_cast<unsigned>(item), answer, text);
    }
    // The ASSERT macros here end only this helper on failure, so the calling test would still run
    // on.
    void LoadCodes(const std::vector<SStaticCode>& codes)
    {
        std::vector<std::vector<BYTE>> records;
        for (const SStaticCode& c : codes)
            records.push_back(CodeRecord(c));
        std::string text;
        // All records go in through the SH item, even those marked kSZ; the market reported later
        // comes from the record itself.
        ASSERT_TRUE(Answer(2, StaticAnswer(kSH, kStaticKindCodeTable, 20261211, records), text));
        ASSERT_EQ(text, "");
    }

    CMarketStaticData data;
};

TEST_F(MarketStaticData, CodeTableKeepsTradableRecordsOfTheKnownClassesOnly)
{
    // Seven records go in and five stay: 600001 is one below kCodeRecordMinimum and 800001 belongs
    // to no known class. A value exactly at the minimum, as for 000001, is kept.
    LoadCodes({{1, kSH, "600000", "浦发银行"},
               {2, kSH, "600001", "低于门槛", kCodeRecordMinimum - 1},
               {3, kSH, "800001", "无类别"},
               {4, kSH, "204001", "GC001"},
               {5, kSZ, "300750", "宁德时代", kCodeRecordMinimum + 1, kRiskBit28},
               {6, kSZ, "000001", "平安银行", kCodeRecordMinimum, kRiskBit29},
               {7, kSZ, "002001", "N新股"}});
    EXPECT_EQ(data.CodeCount(), 5u);
    EXPECT_EQ(data.GetStockName("600000"), "浦发银行");
    EXPECT_EQ(data.GetStockName("600001"), "");
    EXPECT_EQ(data.GetStockName("800001"), "");
    std::string name;
    int type = 0;
    ASSERT_TRUE(data.GetCodeInfo("300750", name, type));
    EXPECT_EQ(name, "宁德时代");
    EXPECT_EQ(static_cast<DWORD>(type), kSZ);
    CodeTableRecord record;
    record.fill(7);
    ASSERT_TRUE(data.GetCodeTableItem("300750", record));
    EXPECT_EQ(le::Get32(record.data()), 5u);
    // Shifting by 24 leaves the top byte of a 32-bit value, which little-endian order stores last.
    EXPECT_EQ(record[47], kRiskBit28 >> 24) << "the record as the server sent it";
    // The record still holds the data of 300750 here, so the next check proves that a failed
    // lookup clears it.
    EXPECT_FALSE(data.GetCodeTableItem("600001", record));
    EXPECT_EQ(record, CodeTableRecord{});

    struct Case {
        const char* code;
        bool risk, allowed, allowedToBuy;
    };
    // A risk bit blocks buying but not other use. 204001 and 002001 carry no risk flag, yet they
    // may not be bought either. A dropped or empty code fails all three checks.
    const Case cases[] = {
        {"600000", false, true, true}, {"204001", false, true, false}, {"300750", true, true, false},
        {"000001", true, true, false}, {"002001", false, true, false}, {"600001", false, false, false},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data.HasRiskFlag(c.code), c.risk) << c.code;
        EXPECT_EQ(data.IsCodeAllowed(c.code, false), c.allowed) << c.code;
        EXPECT_EQ(data.IsCodeAllowed(c.code, true), c.allowedToBuy) << c.code;
    }
}

TEST_F(MarketStaticData, AnswerKeepsDateAndTagForTheNextRequest)
{
    LoadCodes({{1, kSH, "600000", "浦发银行"}});
    const SStaticRequestItem& item = data.Items()[2];
    EXPECT_TRUE(item.done);
    EXPECT_EQ(item.requestId, 0u);
    // The body holds the market at byte 0, the kind at 4, the date at 6 and the tag from 10 to 25.
    const auto body = CMarketStaticData::RequestBody(item);
    EXPECT_EQ(le::Get32(body.data()), kSH);
    EXPECT_EQ(le::Get16(body.data() + 4), kStaticKindCodeTable);
    EXPECT_EQ(le::Get32(body.data() + 6), 20261211u);
    EXPECT_EQ(body[10], 0xA0);
    EXPECT_EQ(body[25], 0xAF);
    EXPECT_EQ(body[26], 0);

    // "Nothing new": the copy held stays, date and tag too.
    std::string text;
    // The answer is dated 20261214, but the item must keep 20261211, the date of the data it
    // really holds.
    ASSERT_TRUE(Answer(2, StaticAnswer(kSH, kStaticKindCodeTable, 20261214, {}, 0), text));
    EXPECT_EQ(data.Items()[2].date, 20261211u);
    EXPECT_EQ(data.CodeCount(), 1u);
}

TEST_F(MarketStaticData, ShortOrUnmatchedAnswersStoreNothing)
{
    std::string text;
    // False means that no item waits for this id. A matched but incomplete answer returns true and
    // reports its problem through the text.
    EXPECT_FALSE(data.OnStaticAnswer(99, StaticAnswer(kSH, kStaticKindCodeTable, 1, {}), text));
    // Two records announced, one present.
    ASSERT_TRUE(Answer(
        2, StaticAnswer(kSH, kStaticKindCodeTable, 20261211, {CodeRecord({1, kSH, "600000", "x"})}, 1, 2), text));
    EXPECT_EQ(text, "静态文件数据不完整。");
    EXPECT_EQ(data.Items()[2].text, text);
    EXPECT_TRUE(data.Items()[2].done);
    // The date stays 0, so the item does not claim to hold data it failed to store.
    EXPECT_EQ(data.Items()[2].date, 0u);
    EXPECT_EQ(data.CodeCount(), 0u);
    // A count whose product with the record size overflows 32 bits.
    ASSERT_TRUE(Answer(3, StaticAnswer(kSZ, kStaticKindCodeTable, 20261211, {}, 1, 0x0800'0000), text));
    // A record has at least 48 bytes, and 0x08000000 times 48 is 6442450944, above the 32-bit
    // limit of 4294967295. A wrapped product could pass for a small size.
    EXPECT_EQ(text, "静态文件数据不完整。");
    ASSERT_TRUE(Answer(0, std::vector<BYTE>(20, 1), text));
    EXPECT_EQ(text, "静态文件数据不完整。");
}

TEST_F(MarketStaticData, PreClosePriceFromOpeningOrFromHoldingsAfterTheClose)
{
    LoadCodes({{7, kSH, "600000", "浦发银行"}, {8, kSH, "600036", "招商银行"}});
    std::string text;
    ASSERT_TRUE(Answer(0, StaticAnswer(kSH, kStaticKindOpening, kFri, {OpeningBytes(7, 10.25f)}), text));
    EXPECT_EQ(data.OpeningDate(), kFri);

    // The price differs from the opening's 10.25, so each expected value shows which source was
    // used.
    const auto holdings = [](std::string_view code) { return code == "600000" ? 11.5f : 0.0f; };
    struct Case {
        const char* name;
        DWORD nowDate, nowTime, date;
        const char* code;
        float expected;
    };
    // On the opening date the opening price counts. For the next trading day the holdings price
    // counts, but only after 15:00:00: 150000 still gives 0 and 150001 gives 11.5. On Saturday
    // 9:00 is enough. Tuesday gives 0 even after Monday's close, because the opening held is still
    // Friday's.
    const Case cases[] = {
        {"openingDate", kFri, 100000, kFri, "600000", 10.25f},
        {"noOpeningRecord", kFri, 100000, kFri, "600036", 0.0f},
        {"unknownCode", kFri, 100000, kFri, "601000", 0.0f},
        {"nextDayBeforeClose", kFri, 150000, kMon, "600000", 0.0f},
        {"nextDayAfterClose", kFri, 150001, kMon, "600000", 11.5f},
        {"nextDayOnWeekend", 20261212, 90000, kMon, "600000", 11.5f},
        {"dayAfterNext", kMon, 160000, kTue, "600000", 0.0f},
    };
    for (const Case& c : cases) {
        // Clock and calendar are built anew for each case, so no time carries over; the loaded
        // market data is shared.
        FakeClockScope fake;
        CPolicyClock clock;
        ASSERT_TRUE(clock.SetServerTime(c.nowDate, c.nowTime));
        CTradeCalendar calendar(clock);
        EXPECT_FLOAT_EQ(data.GetPreClosePrice(c.code, c.date, calendar, holdings), c.expected) << c.name;
    }
}

TEST(ReverseRepoCodes, AllEighteenAndNothingElse)
{
    const char* codes[] = {"204001", "204002", "204003", "204004", "204007", "204014", "204028", "204091", "204182",
                           "131800", "131801", "131802", "131803", "131805", "131806", "131809", "131810", "131811"};
    for (const char* code : codes)
        EXPECT_TRUE(IsReverseRepoCode(code)) << code;
    // 204005 and 131804 fall in gaps of the lists, and the others are too long, too short or
    // empty, so neither a range nor a prefix test would pass.
    for (const char* code : {"204005", "131804", "2040011", "20400", ""})
        EXPECT_FALSE(IsReverseRepoCode(code)) << code;
    EXPECT_TRUE(IsAShareCode(kSH, "600000"));
    EXPECT_TRUE(IsAShareCode(kSZ, "300750"));
    EXPECT_FALSE(IsAShareCode(kSH, "204001"));
}

}  // namespace
