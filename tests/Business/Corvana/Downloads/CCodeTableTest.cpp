// The stock code table: its request and answer bytes, the value below which entries are no
// listed securities, the values a market's next request sends back, and the name suffix.
#include "Business/Corvana/Downloads/CCodeTable.h"

#include "Business/Corvana/CentralTestDoubles.h"
#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace central_test;

namespace {

TEST(CodeTableRecords, TheRequestIsTheMarketWordTheKindAndTheFiveValues)
{
    const auto request = WriteCodeTableRequest("SZHQ", kCodeTableKind, {1, 2, 0x01020304, 0, 0xFFFFFFFF});
    EXPECT_EQ(ToHex(request), "535a4851"
                              "1600"  // market, kind 22
                              "01000000"
                              "02000000"
                              "04030201"
                              "00000000"
                              "ffffffff"                            // the five values
                              "00000000000000000000000000000000");  // 16 zero bytes
}

TEST(CodeTableRecords, AnAnswerIsReadFromItsBytes)
{
    // Head: market, kind, a table, count 1 at 9, values 7 and 1 at 13; one entry from 45.
    std::vector<BYTE> body = FromHex("42 4a 48 51 16 00 01 00 00 01 00 00 00 07 00 00 00 01 00 00 00");
    body.resize(kCodeTableAnswerHeadSize, 0);
    std::vector<BYTE> entry(kCodeEntrySize, 0);
    PutAt(entry, 4, "BJHQ430047");
    entry[42] = 0xFF;  // 99,999,999 = 0x05F5E0FF
    entry[43] = 0xE0;
    entry[44] = 0xF5;
    entry[45] = 0x05;
    entry[47] = 0x80;
    entry[52] = 0x02;
    body.insert(body.end(), entry.begin(), entry.end());

    SCodeTableAnswer answer;
    ASSERT_TRUE(ReadCodeTableAnswer(body, answer));
    EXPECT_EQ(answer.market, "BJHQ");
    EXPECT_EQ(answer.kind, kCodeTableKind);
    EXPECT_TRUE(answer.hasTable);
    EXPECT_EQ(answer.count, 1u);
    EXPECT_EQ(answer.values, (CodeTableValues{7, 1, 0, 0, 0}));
    CodeEntry read{};
    std::copy(answer.entries.begin(), answer.entries.end(), read.begin());
    EXPECT_EQ(CodeEntryKey(read), "BJHQ430047");
    EXPECT_EQ(CodeEntryValue(read), kMinListedValue);
    EXPECT_TRUE(CodeEntryHasSuffixFlags(read));
    read[52] = 0x01;  // the other bits of the flag bytes say nothing
    EXPECT_FALSE(CodeEntryHasSuffixFlags(read));

    // A count the bytes do not hold, and a head cut short, are refused.
    body[9] = 2;
    EXPECT_FALSE(ReadCodeTableAnswer(body, answer));
    EXPECT_FALSE(ReadCodeTableAnswer(std::span(body).first(kCodeTableAnswerHeadSize - 1), answer));
}

TEST(CodeTable, KeepsOnlyEntriesFromTheListedValueOnAndReplacesByKey)
{
    CCodeTable table;
    const auto body = CodeTableAnswerBody(
        "SHHQ", {{"600000", 99'999'999}, {"600001", 99'999'998}, {"600002", 100'000'000}, {"600003", -1}});
    EXPECT_EQ(table.TakeAnswer(0, body), 2u);
    EXPECT_TRUE(table.Contains("SHHQ600000"));
    EXPECT_FALSE(table.Contains("SHHQ600001"));
    EXPECT_TRUE(table.Contains("SHHQ600002"));
    EXPECT_FALSE(table.Contains("SHHQ600003"));

    // A later table adds and replaces, never removes.
    EXPECT_EQ(table.TakeAnswer(0, CodeTableAnswerBody("SHHQ", {{"600000", 99'999'999, true}})), 1u);
    EXPECT_EQ(table.Size(), 2u);
    EXPECT_TRUE(CodeEntryHasSuffixFlags(*table.Find("SHHQ600000")));
}

// More entries than the index holds at the start: it grows, every entry is still found under its
// key, an entry found before stays where it was, and a replaced one keeps its place, also when
// the same key comes twice in one answer (the later one holds).
TEST(CodeTable, GrowsPastItsFirstIndexAndFindsEveryEntry)
{
    CCodeTable table;
    const std::size_t count = CCodeTable::kInitialSlots * 4 + 1000;
    std::vector<SCodeRow> rows;
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back({std::to_string(1'000'000 + i)});
    ASSERT_EQ(table.TakeAnswer(0, CodeTableAnswerBody("SZHQ", std::vector<SCodeRow>(rows.begin(), rows.begin() + 10))),
              10u);
    const CodeEntry* first = table.Find("SZHQ1000000");
    ASSERT_NE(first, nullptr);
    rows.push_back({"1000000", 99'999'999, true});
    EXPECT_EQ(table.TakeAnswer(0, CodeTableAnswerBody("SZHQ", rows)), count + 1);
    EXPECT_EQ(table.Size(), count);
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_TRUE(table.Contains("SZHQ" + std::to_string(1'000'000 + i))) << i;
    EXPECT_FALSE(table.Contains("SZHQ" + std::to_string(1'000'000 + count)));
    EXPECT_FALSE(table.Contains("SHHQ1000000"));
    EXPECT_FALSE(table.Contains("SZHQ100000"));  // a key's beginning is no key
    EXPECT_FALSE(table.Contains(std::string("SZHQ1000000\0", 12)));
    EXPECT_EQ(table.Find("SZHQ1000000"), first);
    EXPECT_TRUE(CodeEntryHasSuffixFlags(*first));
    EXPECT_EQ(table.TakeAnswer(0, CodeTableAnswerBody("SZHQ", {{"1000000", 99'999'999, false}})), 1u);
    EXPECT_EQ(table.Find("SZHQ1000000"), first);
    EXPECT_FALSE(CodeEntryHasSuffixFlags(*first));
    EXPECT_EQ(table.Size(), count);
}

// Keys of every length the field holds, each followed by its zero and then bytes that are no
// part of it; a key of the field's whole 38 bytes has no zero. Each is found as its text and not
// with a byte more, and an answer whose entries differ only after the zero replaces them.
TEST(CodeTable, AKeyIsItsFieldUpToTheFirstZero)
{
    const std::string text = "SZHQ0123456789abcdefghijklmnopqrstuvwxyz";
    const std::size_t kinds = code_entry::kKeyBytes + 1;
    std::vector<BYTE> body = CodeTableAnswerBody("SZHQ", std::vector<SCodeRow>(kinds, SCodeRow{"0"}));
    const auto writeKeys = [&](BYTE after, bool flags) {
        for (std::size_t length = 0; length < kinds; ++length) {
            BYTE* entry = body.data() + kCodeTableAnswerHeadSize + length * kCodeEntrySize;
            std::memset(entry + code_entry::kKeyOffset, after, code_entry::kKeyBytes);
            std::memcpy(entry + code_entry::kKeyOffset, text.data(), length);
            if (length < code_entry::kKeyBytes)
                entry[code_entry::kKeyOffset + length] = 0;
            entry[code_entry::kFirstFlagByte] = flags ? code_entry::kFirstFlagBit : 0;
            entry[code_entry::kSecondFlagByte] = flags ? code_entry::kSecondFlagBit : 0;
        }
    };
    CCodeTable table;
    writeKeys(0xA5, false);
    ASSERT_EQ(table.TakeAnswer(0, body), kinds);
    writeKeys(0xB6, true);
    ASSERT_EQ(table.TakeAnswer(0, body), kinds);
    EXPECT_EQ(table.Size(), kinds);
    for (std::size_t length = 0; length < kinds; ++length) {
        SCOPED_TRACE(length);
        const std::string key = text.substr(0, length);
        const CodeEntry* entry = table.Find(key);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(CodeEntryKey(*entry), key);
        EXPECT_TRUE(CodeEntryHasSuffixFlags(*entry));
        EXPECT_FALSE(table.Contains(key + "\xB6"));
    }
}

TEST(CodeTable, AnItemsAnswerClearsItsIdAndKeepsTheValuesToSendBack)
{
    CCodeTable table;
    auto& items = table.Items();
    ASSERT_EQ(items[0].market, "SHHQ");
    EXPECT_EQ(items[1].market, "SZHQ");
    EXPECT_EQ(items[2].market, "BJHQ");
    items[1].requestId = 42;
    EXPECT_EQ(table.TakeAnswer(42, CodeTableAnswerBody("SZHQ", {{"000001"}, {"000002"}}, 9)), 2u);
    EXPECT_EQ(items[1].requestId, 0u);
    EXPECT_TRUE(items[1].answered);
    EXPECT_EQ(items[1].values, (CodeTableValues{9, 2, 0, 0, 0}));
    EXPECT_FALSE(items[0].answered);

    // An answer without table (the client is up to date) keeps the table and the values.
    items[1].requestId = 43;
    std::vector<BYTE> noTable = CodeTableAnswerBody("SZHQ", {}, 9);
    noTable[6] = 0;
    EXPECT_EQ(table.TakeAnswer(43, noTable), 0u);
    EXPECT_TRUE(items[1].answered);
    EXPECT_EQ(items[1].values, (CodeTableValues{9, 2, 0, 0, 0}));
    EXPECT_EQ(table.Size(), 2u);
}

TEST(CodeTable, AnswersOfAnotherKindAreNotStored)
{
    CCodeTable table;
    std::vector<BYTE> body = CodeTableAnswerBody("SHHQ", {{"600000"}});
    body[4] = 23;
    EXPECT_EQ(table.TakeAnswer(0, body), 0u);
    EXPECT_EQ(table.Size(), 0u);
}

struct SuffixCase {
    const char* name;
    const char* code;
    const char* market;
    const char* suffix;
};

const SuffixCase kSuffixes[] = {
    {"shanghaiA", "688981", "1", "-U"},   {"shanghaiB", "688981", "3", "-U"}, {"shenzhenA", "300001", "0", "-U"},
    {"shenzhenB", "300001", "2", "-U"},   {"beijing", "430047", "B", "-U"},   {"withoutFlags", "688982", "1", ""},
    {"notInTheTable", "688983", "1", ""}, {"otherMarket", "688981", "5", ""}, {"wrongMarketWord", "300001", "1", ""},
};

class NameSuffix : public ::testing::TestWithParam<SuffixCase> {};

TEST_P(NameSuffix, NeedsTheCodeOfTheMarketWithBothFlags)
{
    CCodeTable table;
    (void)table.TakeAnswer(0, CodeTableAnswerBody("SHHQ", {{"688981", 99'999'999, true}, {"688982"}}));
    (void)table.TakeAnswer(0, CodeTableAnswerBody("SZHQ", {{"300001", 99'999'999, true}}));
    (void)table.TakeAnswer(0, CodeTableAnswerBody("BJHQ", {{"430047", 99'999'999, true}}));
    EXPECT_STREQ(table.NameSuffix(GetParam().code, GetParam().market), GetParam().suffix);
}

INSTANTIATE_TEST_SUITE_P(Downloads, NameSuffix, ::testing::ValuesIn(kSuffixes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
