#include "Business/Pentrix/ConditionalOrder/Engine/AccountDataRecords.h"

#include "Common/Request/CTextTable.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/GbkCodec.h"
#include "RecordFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

std::unique_ptr<CTextTable> Table(const std::string& utf8)
{
    auto table = std::make_unique<CTextTable>();
    EXPECT_TRUE(table->Parse(plat::Utf8ToGbk(utf8)));
    return table;
}

void Put64At(std::vector<BYTE>& bytes, std::size_t at, std::int64_t value)
{
    le::Put64(bytes.data() + at, static_cast<std::uint64_t>(value));
}

void Put32At(std::vector<BYTE>& bytes, std::size_t at, std::int32_t value)
{
    le::Put32(bytes.data() + at, static_cast<DWORD>(value));
}

struct ScaledCase {
    const char* name;
    const char* text;
    std::int64_t value;
};

// A list of the tests below that is long enough for two threads is built by two from 2,048 rows
// on, as a list of tens of thousands is by default; shorter ones by one.
class ListsSplitFrom2048Rows {
public:
    ListsSplitFrom2048Rows() { SetSplitListRows(2'048); }
    ~ListsSplitFrom2048Rows() { SetSplitListRows(0); }
    ListsSplitFrom2048Rows(const ListsSplitFrom2048Rows&) = delete;
    ListsSplitFrom2048Rows& operator=(const ListsSplitFrom2048Rows&) = delete;
};

// The number cells of the tables below are read by the row writer this processor runs (with
// SSE4.1 where it has it), and again, in the suites named OnEveryProcessor, by the one any
// processor runs.
class OnEveryProcessor {
public:
    OnEveryProcessor() { AllowShuffledNumberCells(false); }
    ~OnEveryProcessor() { AllowShuffledNumberCells(true); }
    OnEveryProcessor(const OnEveryProcessor&) = delete;
    OnEveryProcessor& operator=(const OnEveryProcessor&) = delete;
};

class ScaledDecimalTable : public ::testing::TestWithParam<ScaledCase> {};
class ScaledDecimalTableOnEveryProcessor : public ScaledDecimalTable {
    OnEveryProcessor m_everyProcessor;
};

void ExpectScaledCell(const ScaledCase& c)
{
    EXPECT_EQ(ScaledDecimal(c.text), c.value);
    // A table's cell is read the same way up to its terminator (the funds balance at 23), with
    // digits in the cell after it.
    const auto table = Table(std::string("moneytype,fundbal,fundavl;0,") + c.text + ",9999;");
    const auto items = BuildFundsItems(table.get());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(static_cast<std::int64_t>(le::Get64(items[0].data() + 23)), c.value);
}

TEST_P(ScaledDecimalTable, IsExactOnTheDecimalDigits)
{
    ExpectScaledCell(GetParam());
}

TEST_P(ScaledDecimalTableOnEveryProcessor, IsExactOnTheDecimalDigits)
{
    ExpectScaledCell(GetParam());
}

const ScaledCase kScaledCases[] = {
    ScaledCase{"half", "12.5", 125000},
    ScaledCase{"negativeWhole", "-3", -30000},
    ScaledCase{"binaryInexact", "0.29", 2900},
    ScaledCase{"fifthDigitCut", "1.23456", 12345},
    ScaledCase{"negativeCutTowardZero", "-0.00009", 0},
    ScaledCase{"leadingBlank", " 7", 70000},
    ScaledCase{"plusSign", "+0.0001", 1},
    ScaledCase{"empty", "", 0},
    ScaledCase{"word", "abc", 0},
    ScaledCase{"tooLarge", "99999999999999999999", std::numeric_limits<std::int64_t>::max()},
    ScaledCase{"tooSmall", "-99999999999999999999", std::numeric_limits<std::int64_t>::min()},
    ScaledCase{"largest", "922337203685477.5807", std::numeric_limits<std::int64_t>::max()},
    ScaledCase{"oneOverLargest", "922337203685477.5808", std::numeric_limits<std::int64_t>::max()},
    ScaledCase{"smallest", "-922337203685477.5808", std::numeric_limits<std::int64_t>::min()},
    ScaledCase{"sixteenWholeDigits", "1000000000000000", std::numeric_limits<std::int64_t>::max()},
    ScaledCase{"leadingZeros", "0000000000000000000000012.5", 125000},
    ScaledCase{"nineWholeDigits", "123456789.5", 1234567895000},
    ScaledCase{"fractionOnly", ".5", 5000},
    ScaledCase{"fractionStopsAtText", "1.2x", 12000},
    ScaledCase{"stopsAtChinese", "7.5中", 75000},
    ScaledCase{"wholeStopsAtChinese", "36中.5", 360000},
    ScaledCase{"price", "10.29", 102900},
    ScaledCase{"oneDecimal", "3.1", 31000},
    ScaledCase{"threeDecimals", "1.234", 12340},
    ScaledCase{"fourDecimals", "99.9999", 999999},
    ScaledCase{"eightWholeDigitsAndFour", "12345678.1234", 123456781234},
    ScaledCase{"eightWholeDigitsAndSix", "87654321.123456", 876543211234},
    ScaledCase{"dotAtEnd", "5.", 50000},
    ScaledCase{"dotThenText", "5.x1", 50000},
    ScaledCase{"digitsAfterABlank", "5 1234", 50000},
    ScaledCase{"digitsAfterText", "5x1234", 50000},
    ScaledCase{"secondDot", "1.2.3", 12000},
    ScaledCase{"dotAfterTwoPlaces", "12.34.5", 123400},
    ScaledCase{"twoDots", "5..1", 50000},
    ScaledCase{"decimalsStopAtChinese", "1.25中", 12500},
    ScaledCase{"threeWholeThreePlaces", "123.456", 1234560},
    ScaledCase{"fourWholeOnePlace", "1234.5", 12345000},
    ScaledCase{"fiveWholeFourPlaces", "12345.6789", 123456789},
    ScaledCase{"sixWholeTwoPlaces", "123456.78", 1234567800},
    ScaledCase{"sevenWholeNoPoint", "1234567", 12345670000}};

INSTANTIATE_TEST_SUITE_P(AccountDataRecords, ScaledDecimalTable, ::testing::ValuesIn(kScaledCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(AccountDataRecords, ScaledDecimalTableOnEveryProcessor, ::testing::ValuesIn(kScaledCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Whole-number cells read as the C library's strtoll reads them (white space, a sign, the digits
// up to the first other character, held at the 64-bit bounds), then held to the field's width:
// the 64-bit customer number and the 32-bit sequence of a funds record.
struct IntegerCellCase {
    const char* name;
    const char* text;
    std::int64_t wide;
    std::int32_t narrow;
};

class IntegerCellTable : public ::testing::TestWithParam<IntegerCellCase> {};
class IntegerCellTableOnEveryProcessor : public IntegerCellTable {
    OnEveryProcessor m_everyProcessor;
};

void ExpectIntegerCell(const IntegerCellCase& c)
{
    const auto table = Table(std::string("custid,fundseq,moneytype;") + c.text + "," + c.text + ",0;");
    const auto items = BuildFundsItems(table.get());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(static_cast<std::int64_t>(le::Get64(items[0].data())), c.wide);
    EXPECT_EQ(static_cast<std::int32_t>(le::Get32(items[0].data() + 63)), c.narrow);
}

TEST_P(IntegerCellTable, ReadsAsStrtollWithinTheFieldsBounds)
{
    ExpectIntegerCell(GetParam());
}

TEST_P(IntegerCellTableOnEveryProcessor, ReadsAsStrtollWithinTheFieldsBounds)
{
    ExpectIntegerCell(GetParam());
}

constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();

const IntegerCellCase kIntegerCases[] = {IntegerCellCase{"plain", "42", 42, 42},
                                         IntegerCellCase{"leadingBlanks", " \t-3", -3, -3},
                                         IntegerCellCase{"plusSign", "+15", 15, 15},
                                         IntegerCellCase{"stopsAtOtherText", "-7x9", -7, -7},
                                         IntegerCellCase{"empty", "", 0, 0},
                                         IntegerCellCase{"word", "abc", 0, 0},
                                         IntegerCellCase{"signAlone", "-", 0, 0},
                                         IntegerCellCase{"past32Bits", "2147483648", 2147483648, kMax32},
                                         IntegerCellCase{"below32Bits", "-2147483649", -2147483649, kMin32},
                                         IntegerCellCase{"largest64", "9223372036854775807", kMax64, kMax32},
                                         IntegerCellCase{"oneOver64", "9223372036854775808", kMax64, kMax32},
                                         IntegerCellCase{"smallest64", "-9223372036854775808", kMin64, kMin32},
                                         IntegerCellCase{"oneUnder64", "-9223372036854775809", kMin64, kMin32},
                                         IntegerCellCase{"farTooLarge", "99999999999999999999999", kMax64, kMax32},
                                         IntegerCellCase{"farTooSmall", "-99999999999999999999999", kMin64, kMin32},
                                         IntegerCellCase{"leadingZeros", "-0000000000000000000000042", -42, -42},
                                         IntegerCellCase{"twentyDigits", "18446744073709551617", kMax64, kMax32},
                                         IntegerCellCase{"nineDigits", "123456789", 123456789, 123456789},
                                         IntegerCellCase{"sixteenDigits", "1234567890123456", 1234567890123456, kMax32},
                                         IntegerCellCase{"stopsAtBlank", "12 34", 12, 12},
                                         IntegerCellCase{"stopsAtChinese", "12中", 12, 12},
                                         IntegerCellCase{"oneDigit", "7", 7, 7},
                                         IntegerCellCase{"zero", "0", 0, 0},
                                         IntegerCellCase{"eightDigits", "87654321", 87654321, 87654321},
                                         IntegerCellCase{"eightDigitsThenText", "12345678x9", 12345678, 12345678},
                                         IntegerCellCase{"digitsThenDot", "42.9", 42, 42},
                                         IntegerCellCase{"threeDigits", "123", 123, 123},
                                         IntegerCellCase{"fourDigits", "1234", 1234, 1234},
                                         IntegerCellCase{"fiveDigits", "12345", 12345, 12345},
                                         IntegerCellCase{"sixDigits", "123456", 123456, 123456},
                                         IntegerCellCase{"sevenDigits", "1234567", 1234567, 1234567}};

INSTANTIATE_TEST_SUITE_P(AccountDataRecords, IntegerCellTable, ::testing::ValuesIn(kIntegerCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(AccountDataRecords, IntegerCellTableOnEveryProcessor, ::testing::ValuesIn(kIntegerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every form a number cell takes (0 to 10 whole digits, with no point or 0 to 6 places, after a
// sign, a zero or a blank, before text or a Chinese character) in each number column of a trade
// list long enough for two threads: read with SSE4.1 it holds the same bytes as read by every
// processor. The whole-number columns are read two at a time, plain cells and every other form
// side by side in either order; a table without the second column of a pair (the order number,
// the quantity) reads the first alone.
TEST(AccountDataRecords, NumberCellsReadWithSse41MatchEveryProcessorsReading)
{
    const ListsSplitFrom2048Rows splitFrom2048Rows;
    std::vector<std::string> forms;
    for (std::size_t whole = 0; whole <= 10; ++whole)
        for (int places = -1; places <= 6; ++places) {
            std::string number = std::string("9876543210").substr(0, whole);
            if (places >= 0)
                number += "." + std::string("135792").substr(0, static_cast<std::size_t>(places));
            for (const char* before : {"", "-", "+", "0", " "})
                for (const char* after : {"", "x", "中"})
                    forms.push_back(before + number + after);
        }
    for (const char* head : {"trddate,ordersno,matchtime,matchprice,matchqty,matchamt,orderqty,orderprice;",
                             "trddate,matchtime,matchprice,matchamt,orderqty,orderprice;"}) {
        const auto columns = static_cast<std::size_t>(std::count(head, head + std::strlen(head), ',') + 1);
        std::string text = head;
        const std::size_t rows = std::max<std::size_t>(forms.size(), 3'000);
        for (std::size_t row = 0; row < rows; ++row)
            for (std::size_t column = 0; column < columns; ++column)
                text += forms[(row + 7 * column) % forms.size()] + (column + 1 < columns ? "," : ";");
        const auto table = Table(text);
        const auto shuffled = BuildDealItems(table.get(), {});
        const auto everyProcessor = [&] {
            const OnEveryProcessor onEveryProcessor;
            return BuildDealItems(table.get(), {});
        }();
        ASSERT_EQ(shuffled.size(), rows);
        ASSERT_EQ(everyProcessor.size(), rows);
        for (std::size_t row = 0; row < rows; ++row)
            ASSERT_EQ(shuffled[row], everyProcessor[row])
                << head << " row " << row << ", first cell " << forms[row % forms.size()];
    }
}

TEST(AccountDataRecords, FundsRecordIsByteExactAndOnlyForMoneyTypeZero)
{
    const auto table = Table(
        "custid,fundid,orgid,moneytype,fundbal,fundavl,marketvalue,fund,stkvalue,fundseq,fundloan,fundbuy,fundsale,"
        "fundfrz,fundlastbal;"
        "1234567890123,880001,01025,0,12.5,-3,0.29,1,2,7,3,4,5,6,8.75;"
        "99,880001,0102,1,1,1,1,1,1,1,1,1,1,1,1;");
    const auto items = BuildFundsItems(table.get());
    ASSERT_EQ(items.size(), 1u);

    std::vector<BYTE> expected(kTradeFundsItemSize, 0);
    Put64At(expected, 0, 1234567890123);  // 13 digits stay whole
    Put64At(expected, 8, 880001);
    PutTextAt(expected, 16, "0102");  // four characters and the terminator
    PutTextAt(expected, 21, "0");
    Put64At(expected, 23, 125000);
    Put64At(expected, 31, -30000);
    Put64At(expected, 39, 2900);
    Put64At(expected, 47, 10000);
    Put64At(expected, 55, 20000);
    Put32At(expected, 63, 7);
    Put64At(expected, 67, 30000);
    Put64At(expected, 75, 40000);
    Put64At(expected, 83, 50000);
    Put64At(expected, 91, 60000);
    Put64At(expected, 99, 87500);
    EXPECT_TRUE(SameBytes(items[0], expected));
    EXPECT_TRUE(BuildFundsItems(nullptr).empty());
}

TEST(AccountDataRecords, HoldingsRecordTakesTheNameWithSuffixCutOnACharacter)
{
    // A missing column gives zeros; the name falls back to "stkname" and is cut before a
    // double-byte character that would not fit whole.
    const auto table =
        Table("custid,market,stkfullname,stkname,stkcode,moneytype,stkbal,stkavl,lastprice,stktype,profitprice;"
              "42,1,,A中国平安,601318,0,1500,-200,48.3,0,0.01;"
              "42,1,ABCDEFGH,,600000,0,1,1,1,0,1;"
              "42,1,X,,600001,2,1,1,1,0,1;");
    const StockNameSuffix suffix = [](const std::string& code, const std::string& market) {
        return code == "600000" && market == "1" ? std::string("-U") : std::string();
    };
    const auto items = BuildHoldItems(table.get(), suffix);
    ASSERT_EQ(items.size(), 2u);

    std::vector<BYTE> expected(kTradeHoldItemSize, 0);
    Put64At(expected, 0, 42);
    PutTextAt(expected, 8, "1");
    const std::string name = plat::Utf8ToGbk("A中国平");  // 7 bytes: "安" would end at byte 9
    PutTextAt(expected, 10, name);
    PutTextAt(expected, 19, "601318");
    PutTextAt(expected, 28, "0");
    Put32At(expected, 30, 1500);
    Put32At(expected, 34, -200);
    Put64At(expected, 76, 483000);
    PutTextAt(expected, 84, "0");
    Put64At(expected, 102, 100);
    EXPECT_TRUE(SameBytes(items[0], expected));

    // Eight bytes of name already: the suffix is lost, the terminator stays.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(items[1].data() + 10), 9), std::string("ABCDEFGH\0", 9));
}

// Each row's name field is its own name with its own suffix, whatever the rows before it named:
// a name again after another, the same name with another code or market, a name that begins
// another, an empty one, one taken from the short name.
TEST(AccountDataRecords, EveryRowTakesItsOwnNameAndSuffix)
{
    const auto table = Table("market,stkfullname,stkname,stkcode;"
                             "1,浦发,,600000;"
                             "1,浦发,,600000;"
                             "1,浦发,,600001;"
                             "2,浦发,,600000;"
                             "1,浦发,,600000;"
                             "1,AB,,600002;"
                             "1,ABC,,600002;"
                             "1,AB,,600002;"
                             "1,,,600002;"
                             "1,,ABC,600002;"
                             "1,,,;"
                             "1,浦,,600000;"
                             "1,ABCDEFGHIJKLMNOPQ,,600002;"
                             "1,AB,,600002;"
                             "1,AB,,ABCDEFGHIJKLMNOP;"
                             "1,AB,,ABCDEFGHIJKLMNO;"
                             "1,AB,,ABCDEFGHIJKLMNOPQ;"
                             "1,AB,,ABCDEFGHIJKLMNOP;"
                             "1,AB,,ABCDEFGHIJKLMNOPQ;"
                             "1,AB,,ABCDEFGHIJKLMNOPR;"
                             "1,AB,,ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef1;"
                             "1,AB,,ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef2;"
                             "1,浦发银行股份有限公司浦发银行,,600000;"
                             "1,浦发银行股份有限公司浦发银,,600000;");
    // The suffix shows a code's last two characters, so that codes of 15, 16, 17 and 33 bytes that
    // differ only at their end (past the first 16 bytes) each show their own.
    const StockNameSuffix suffix = [](const std::string& code, const std::string& market) {
        return code.empty() ? std::string("*") : market + code.substr(code.size() - 2);
    };
    const char* const expected[] = {"浦发100",  "浦发100", "浦发101", "浦发200", "浦发100",  "AB102",
                                    "ABC102",   "AB102",   "102",     "ABC102",  "*",        "浦100",
                                    "ABCDEFGH", "AB102",   "AB1OP",   "AB1NO",   "AB1PQ",    "AB1OP",
                                    "AB1PQ",    "AB1PR",   "AB1f1",   "AB1f2",   "浦发银行", "浦发银行"};
    const auto items = BuildDealItems(table.get(), suffix);
    ASSERT_EQ(items.size(), std::size(expected));
    for (std::size_t row = 0; row < items.size(); ++row) {
        std::string name = plat::Utf8ToGbk(expected[row]);
        name.resize(9, '\0');
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(items[row].data() + 35), 9), name) << row;
    }
    // Without a suffix, the same names alone, each row's own after a run of another.
    const char* const alone[] = {"浦发", "浦发", "浦发", "浦发", "浦发",     "AB", "ABC",      "AB",
                                 "",     "ABC",  "",     "浦",   "ABCDEFGH", "AB", "AB",       "AB",
                                 "AB",   "AB",   "AB",   "AB",   "AB",       "AB", "浦发银行", "浦发银行"};
    const auto plain = BuildDealItems(table.get(), {});
    ASSERT_EQ(plain.size(), std::size(alone));
    for (std::size_t row = 0; row < plain.size(); ++row) {
        std::string name = plat::Utf8ToGbk(alone[row]);
        name.resize(9, '\0');
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(plain[row].data() + 35), 9), name) << row;
    }
}

// Text cells are cut to their field less its terminator, on a character of the code page.
TEST(AccountDataRecords, TextCellsAreCutToTheirFieldInTheCodePage)
{
    // The wide fields take texts of more than 16 bytes, and the last cell (Chinese text, kept at
    // the end of the table's memory) is read past: prodname holds 64 bytes at 66, matchcode 20 at 135.
    const std::string longText = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789ABCD";  // 66 bytes
    const auto deals = Table("bsflag,orderid,stkcode,prodname,matchcode;"
                             "0BX,12345678901,浦发," +
                             longText + "," + longText.substr(0, 25) +
                             ";"
                             "浦,A浦发银行,AB浦发银行,,0123456789ABCDEF浦;");
    const auto items = BuildDealItems(deals.get(), {});
    ASSERT_EQ(items.size(), 2u);
    const auto field = [&](std::size_t row, std::size_t offset, std::size_t size) {
        return std::string(reinterpret_cast<const char*>(items[row].data() + offset), size);
    };
    EXPECT_EQ(field(0, 15, 3), std::string("0B\0", 3));
    EXPECT_EQ(field(0, 22, 11), std::string("1234567890\0", 11));
    EXPECT_EQ(field(0, 44, 9), plat::Utf8ToGbk("浦发") + std::string(5, '\0'));
    EXPECT_EQ(field(1, 15, 3), plat::Utf8ToGbk("浦") + std::string(1, '\0'));
    EXPECT_EQ(field(1, 22, 11), "A" + plat::Utf8ToGbk("浦发银行") + std::string(2, '\0'));
    EXPECT_EQ(field(1, 44, 9), "AB" + plat::Utf8ToGbk("浦发银") + std::string(1, '\0'));
    EXPECT_EQ(field(0, 66, 65), longText.substr(0, 64) + std::string(1, '\0'));
    EXPECT_EQ(field(0, 135, 21), longText.substr(0, 20) + std::string(1, '\0'));
    EXPECT_EQ(field(1, 66, 65), std::string(65, '\0'));
    EXPECT_EQ(field(1, 135, 21), "0123456789ABCDEF" + plat::Utf8ToGbk("浦") + std::string(3, '\0'));
}

TEST(AccountDataRecords, TradeRecordsKeepTheirFieldsAtTheirOffsets)
{
    const auto deals =
        Table("trddate,secuid,bsflag,ordersno,orderid,market,stkname,stkcode,prodname,matchtime,matchprice,matchqty,"
              "orderprice,bondintr;"
              "20261215,A123456789,0B,4711,8812,1,浦发银行,600000,产品,93001,10.01,300,10.02,0.125;");
    const auto dealItems = BuildDealItems(deals.get(), {});
    ASSERT_EQ(dealItems.size(), 1u);
    std::vector<BYTE> deal(kTradeDealItemSize, 0);
    Put32At(deal, 0, 20261215);
    PutTextAt(deal, 4, "A123456789");
    PutTextAt(deal, 15, "0B");
    Put32At(deal, 18, 4711);
    PutTextAt(deal, 22, "8812");
    PutTextAt(deal, 33, "1");
    PutTextAt(deal, 35, plat::Utf8ToGbk("浦发银行"));
    PutTextAt(deal, 44, "600000");
    PutTextAt(deal, 66, plat::Utf8ToGbk("产品"));
    Put32At(deal, 131, 93001);
    Put64At(deal, 156, 100100);
    Put32At(deal, 164, 300);
    Put64At(deal, 182, 100200);
    Put64At(deal, 190, std::bit_cast<std::int64_t>(0.125));  // not scaled
    EXPECT_TRUE(SameBytes(dealItems[0], deal));

    const auto history = Table("bizdate,cleardate,ordersno,stkcode,stkname,fee_qtf,fundbal,bondintr;"
                               "20261214,20261215,77,600000,浦发,0.5,-1.25,2;");
    const auto historyItems = BuildDealHisItems(history.get(), {});
    ASSERT_EQ(historyItems.size(), 1u);
    std::vector<BYTE> his(kTradeDealHisItemSize, 0);
    Put32At(his, 0, 20261214);
    Put32At(his, 4, 20261215);
    Put32At(his, 33, 77);
    PutTextAt(his, 39, "600000");
    PutTextAt(his, 48, plat::Utf8ToGbk("浦发"));
    Put64At(his, 195, 5000);
    Put64At(his, 219, -12500);
    Put64At(his, 227, std::bit_cast<std::int64_t>(2.0));
    EXPECT_TRUE(SameBytes(historyItems[0], his));

    const auto delivery = Table("cleardate,digestname,fundid,stkcode,stkname,matchtimes,orderprice;"
                                "20261215,证券买入,880001,600000,浦发,2,9.99;");
    const auto deliveryItems = BuildDeliveryItems(delivery.get(), {});
    ASSERT_EQ(deliveryItems.size(), 1u);
    std::vector<BYTE> slip(kTradeDeliveryItemSize, 0);
    Put32At(slip, 0, 20261215);
    PutTextAt(slip, 20, plat::Utf8ToGbk("证券买入"));
    Put64At(slip, 37, 880001);
    PutTextAt(slip, 71, "600000");
    PutTextAt(slip, 80, plat::Utf8ToGbk("浦发"));
    Put32At(slip, 117, 2);
    Put64At(slip, 237, 99900);
    EXPECT_TRUE(SameBytes(deliveryItems[0], slip));
}

// The execution record of an order and the status records of the server, as the download keeps
// them.
struct SignalFixture {
    std::map<std::string, std::array<BYTE, 136>> exec;
    std::map<std::pair<WORD, std::int32_t>, std::array<BYTE, 198>> statuses;

    void AddExec(const std::string& orderId, std::int64_t signalId, std::int64_t signalGroupId, BYTE period)
    {
        std::array<BYTE, 136> record{};
        record[14] = period;
        le::Put64(record.data() + 15, static_cast<std::uint64_t>(signalId));
        le::Put64(record.data() + 23, static_cast<std::uint64_t>(signalGroupId));
        exec[orderId] = record;
    }
    void AddStatus(WORD policyId, std::int32_t groupId, DWORD orderSno, const std::string& orderId,
                   std::int64_t signalId, std::int64_t traded)
    {
        std::array<BYTE, 198> record{};
        le::Put32(record.data(), 20261215);
        le::Put32(record.data() + 4, static_cast<DWORD>(groupId));
        le::Put64(record.data() + 14, static_cast<std::uint64_t>(traded));
        std::copy(orderId.begin(), orderId.end(), record.begin() + 118);
        le::Put64(record.data() + 166, static_cast<std::uint64_t>(signalId));
        le::Put64(record.data() + 174, 5000 + static_cast<std::uint64_t>(groupId));
        le::Put32(record.data() + 182, orderSno);
        statuses[{policyId, groupId}] = record;
    }
    SDealSignalSources Sources()
    {
        return {&exec, &statuses, [](std::int32_t groupId, DWORD tradeDate) -> WORD {
                    return tradeDate == 20261215 && groupId == 31 ? 2 : 0;
                }};
    }
};

struct SignalCase {
    const char* name;
    std::function<void(SignalFixture&)> arrange;
    std::int64_t signalId, signalGroupId;
    WORD period;
};

class FillDealSignalTable : public ::testing::TestWithParam<SignalCase> {};

TEST_P(FillDealSignalTable, LinksTheTradeToItsOrder)
{
    // Trade: order number 4711, order id "8812".
    STradeDealItem item{};
    le::Put32(item.data() + trade_deal_field::kOrderSno, 4711);
    std::memcpy(item.data() + trade_deal_field::kOrderId, "8812", 4);
    SignalFixture fixture;
    GetParam().arrange(fixture);
    FillDealSignals({&item, 1}, fixture.Sources());
    EXPECT_EQ(static_cast<std::int64_t>(le::Get64(item.data() + 198)), GetParam().signalId);
    EXPECT_EQ(static_cast<std::int64_t>(le::Get64(item.data() + 206)), GetParam().signalGroupId);
    EXPECT_EQ(le::Get16(item.data() + 214), GetParam().period);
    EXPECT_TRUE(std::all_of(item.begin() + 216, item.end(), [](BYTE b) { return b == 0; }));
}

INSTANTIATE_TEST_SUITE_P(
    AccountDataRecords, FillDealSignalTable,
    ::testing::Values(
        SignalCase{"nothingKeepsZeros", [](SignalFixture&) {}, 0, 0, 0},
        SignalCase{"execRecordWithBothIds",
                   [](SignalFixture& f) {
                       f.AddExec("8812", 91, 92, 3);
                       f.AddStatus(1, 31, 4711, "8812", 77, 100);  // not looked at
                   },
                   91, 92, 3},
        SignalCase{"execWithoutGroupIdFromStatusBySno",
                   [](SignalFixture& f) {
                       f.AddExec("8812", 91, 0, 3);
                       f.AddStatus(1, 31, 4711, "", 77, 100);
                   },
                   77, 5031, 2},
        SignalCase{"statusByOrderId", [](SignalFixture& f) { f.AddStatus(2, 31, 1, "8812", 78, 5); }, 78, 5031, 2},
        SignalCase{"statusWithoutTradeSkipped",
                   [](SignalFixture& f) {
                       f.AddStatus(1, 30, 4711, "8812", 76, 0);
                       f.AddStatus(2, 31, 4711, "8812", 79, 1);
                   },
                   79, 5031, 2},
        SignalCase{"otherOrderNotTaken", [](SignalFixture& f) { f.AddStatus(1, 31, 4712, "8813", 76, 9); }, 0, 0, 0},
        SignalCase{"unknownGroupGivesPeriodZero", [](SignalFixture& f) { f.AddStatus(1, 40, 4711, "", 80, 9); }, 80,
                   5040, 0},
        // Of a status found by order id and one found by order number, the first in the map's order.
        SignalCase{"earlierStatusByIdBeforeLaterBySno",
                   [](SignalFixture& f) {
                       f.AddStatus(1, 30, 9999, "8812", 81, 1);
                       f.AddStatus(1, 31, 4711, "", 82, 1);
                   },
                   81, 5030, 0},
        SignalCase{"earlierStatusBySnoBeforeLaterById",
                   [](SignalFixture& f) {
                       f.AddStatus(1, 31, 4711, "", 83, 1);
                       f.AddStatus(2, 30, 9999, "8812", 84, 1);
                   },
                   83, 5031, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AccountDataRecords, EachTradeOfAListFindsTheExecutionRecordOfItsOwnOrderId)
{
    // Every third of 300 order ids has an execution record, and one id in the code page.
    SignalFixture fixture;
    for (int id = 0; id < 300; id += 3)
        fixture.AddExec(std::to_string(id), 1000 + id, 2000 + id, static_cast<BYTE>(id % 5 + 1));
    fixture.AddExec("单1", 7, 8, 9);
    std::vector<STradeDealItem> items(302);
    for (int id = 0; id < 300; ++id) {
        const std::string text = std::to_string(id);
        std::memcpy(items[static_cast<std::size_t>(id)].data() + trade_deal_field::kOrderId, text.data(), text.size());
    }
    const std::string gbkId = plat::Utf8ToGbk("单1");
    std::memcpy(items[300].data() + trade_deal_field::kOrderId, gbkId.data(), gbkId.size());
    // items[301]: no order id.

    FillDealSignals(items, fixture.Sources());

    for (int id = 0; id < 300; ++id) {
        const BYTE* item = items[static_cast<std::size_t>(id)].data();
        const bool linked = id % 3 == 0;
        EXPECT_EQ(le::Get64(item + 198), linked ? 1000u + id : 0u) << id;
        EXPECT_EQ(le::Get64(item + 206), linked ? 2000u + id : 0u) << id;
        EXPECT_EQ(le::Get16(item + 214), linked ? id % 5 + 1 : 0) << id;
    }
    EXPECT_EQ(le::Get64(items[300].data() + 198), 7u);
    EXPECT_EQ(le::Get16(items[300].data() + 214), 9u);
    EXPECT_EQ(le::Get64(items[301].data() + 198), 0u);
}

// An order id of any length up to its field's eleven bytes (the last one without a terminator,
// as a record made by hand may have it), in ASCII or with a double-byte character anywhere, finds
// its own record and not that of an id it begins or that begins it.
TEST(AccountDataRecords, OrderIdsOfEveryLengthFindTheirOwnExecutionRecord)
{
    std::vector<std::string> ids;
    for (std::size_t length = 1; length <= 11; ++length)
        ids.push_back(std::string("12345678901").substr(0, length));
    ids.insert(ids.end(), {"单", "1234567单", "12345678单", "单12345678"});
    SignalFixture fixture;
    for (std::size_t i = 0; i < ids.size(); ++i)
        fixture.AddExec(ids[i], 100 + static_cast<std::int64_t>(i), 200, 1);
    fixture.AddExec("123456789012", 99, 99, 1);  // longer than any field: matches nothing
    std::vector<STradeDealItem> items(ids.size() + 1);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::string gbk = plat::Utf8ToGbk(ids[i]);
        ASSERT_LE(gbk.size(), 11u);
        std::memcpy(items[i].data() + trade_deal_field::kOrderId, gbk.data(), gbk.size());
        items[i][trade_deal_field::kOrderId + 11] = 0x7f;  // the next field's byte is no part of the id
    }
    std::memcpy(items.back().data() + trade_deal_field::kOrderId,
                "1234\0"
                "5678",
                9);  // "1234" and bytes after it
    // "12" and a double-byte character after its end: read through the code page, still "12".
    STradeDealItem& highAfterEnd = items.emplace_back();
    const std::string gbk = std::string("12") + '\0' + plat::Utf8ToGbk("单");
    std::memcpy(highAfterEnd.data() + trade_deal_field::kOrderId, gbk.data(), gbk.size());

    FillDealSignals(items, fixture.Sources());

    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(le::Get64(items[i].data() + 198), 100 + i) << ids[i];
    EXPECT_EQ(le::Get64(items[ids.size()].data() + 198), 103u);
    EXPECT_EQ(le::Get64(highAfterEnd.data() + 198), 101u);
}

TEST(AccountDataRecords, EachTradeOfAListFindsTheStatusRecordOfItsOwnOrder)
{
    // 200 orders with a status each: the even ones linked by order number (no id in the status),
    // the odd ones by order id (another number in the status); every fifth status has no trade yet
    // and links nothing. No execution records.
    SignalFixture fixture;
    for (int order = 0; order < 200; ++order) {
        const bool bySno = order % 2 == 0;
        fixture.AddStatus(1, order, bySno ? 10'000 + order : 90'000 + order, bySno ? "" : "B" + std::to_string(order),
                          1000 + order, order % 5 == 4 ? 0 : 10);
    }
    std::vector<STradeDealItem> items(200);
    for (int order = 0; order < 200; ++order) {
        BYTE* item = items[static_cast<std::size_t>(order)].data();
        le::Put32(item + trade_deal_field::kOrderSno, static_cast<DWORD>(10'000 + order));
        const std::string id = "B" + std::to_string(order);
        std::memcpy(item + trade_deal_field::kOrderId, id.data(), id.size());
    }

    FillDealSignals(items, fixture.Sources());

    for (int order = 0; order < 200; ++order) {
        const BYTE* item = items[static_cast<std::size_t>(order)].data();
        const bool linked = order % 5 != 4;
        EXPECT_EQ(le::Get64(item + 198), linked ? 1000u + order : 0u) << order;
        EXPECT_EQ(le::Get64(item + 206), linked ? 5000u + order : 0u) << order;
        EXPECT_EQ(le::Get16(item + 214), linked && order == 31 ? 2 : 0) << order;
    }
}

TEST(AccountDataRecords, AnEmptyOrderIdMatchesNoStatusWithoutOne)
{
    STradeDealItem item{};  // no order number, no order id
    SignalFixture fixture;
    fixture.AddStatus(1, 31, 0, "", 77, 100);
    FillDealSignals({&item, 1}, fixture.Sources());
    EXPECT_EQ(le::Get64(item.data() + 198), 0u);
}

// Thousands of random order ids of every length, a few thousand of them with an execution record
// (some in the code page), link as a lookup of each trade's id text in the records' map says,
// whether or not status records can link the trades the execution records leave: the index's
// mark bits pass every id that has a record, also those whose bits another id shares.
class LinkOfRandomOrderIds : public ::testing::TestWithParam<bool> {};

TEST_P(LinkOfRandomOrderIds, MatchesALookupOfEachIdsText)
{
    const bool withStatuses = GetParam();
    std::mt19937 random(20261215);
    const auto randomId = [&] {
        std::string id(std::uniform_int_distribution<std::size_t>(1, 11)(random), '0');
        for (char& c : id)
            c = static_cast<char>(std::uniform_int_distribution<int>('!', '~')(random));
        return id;
    };
    SignalFixture fixture;
    std::vector<std::string> ids;
    for (int i = 0; i < 3'000; ++i) {
        ids.push_back(randomId());
        fixture.AddExec(ids.back(), 1000 + i, 2000 + i, static_cast<BYTE>(1 + i % 7));
    }
    for (const char* text : {"单", "12单", "单1234"}) {
        ids.emplace_back(text);
        fixture.AddExec(ids.back(), 7, 8, 9);
    }
    std::map<std::string, std::int64_t> statusSignals;  // by order id, of orders without an execution record
    std::vector<STradeDealItem> items(20'000);
    std::vector<std::string> itemIds;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Every fourth trade of an order with an execution record, the others mostly of none.
        const std::string& id = itemIds.emplace_back(i % 4 == 0 ? ids[(i / 4) % ids.size()] : randomId());
        const std::string field = plat::Utf8ToGbk(id);
        std::memcpy(items[i].data() + trade_deal_field::kOrderId, field.data(), field.size());
        if (withStatuses && i % 3 == 0 && !fixture.exec.contains(id) && !statusSignals.contains(id)) {
            statusSignals[id] = 500 + static_cast<std::int64_t>(i);
            fixture.AddStatus(1, static_cast<std::int32_t>(i), 0, id, statusSignals[id], 10);
        }
    }

    FillDealSignals(items, fixture.Sources());

    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string& id = itemIds[i];
        std::int64_t expected = 0;
        if (const auto exec = fixture.exec.find(id); exec != fixture.exec.end())
            expected = static_cast<std::int64_t>(le::Get64(exec->second.data() + 15));
        else if (const auto status = statusSignals.find(id); status != statusSignals.end())
            expected = status->second;
        ASSERT_EQ(static_cast<std::int64_t>(le::Get64(items[i].data() + trade_deal_field::kSignalId)), expected)
            << "trade " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(AccountDataRecords, LinkOfRandomOrderIds, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "withStatuses" : "withoutStatuses"; });

// A list long enough to be built by two threads at once gives, record for record, what its rows
// give in lists short enough for one, whichever rows each thread took, with the code table's
// suffix and without one (where one thread holds the names' run in its row loop, and two find
// the names apart); the suffix is asked on the calling thread only, once per security, as a
// list built by one thread asks it.
TEST(AccountDataRecords, AListBuiltByTwoThreadsEqualsItsRowsBuiltByOne)
{
    const ListsSplitFrom2048Rows splitFrom2048Rows;
    constexpr int kRows = 5'000;
    constexpr int kShortList = 1'000;
    const char* const names[] = {"浦发银行", "AB", "平安银行股份有限公司", "", "ABCDEFGHIJKLMNOPQ", "招商", "X"};
    const std::string head =
        "trddate,bizdate,cleardate,secuid,bsflag,ordersno,orderid,market,stkname,stkcode,matchtime,"
        "matchprice,matchqty,matchamt,orderqty,orderprice,fee_sxf,fundeffect,digestname;";
    std::vector<std::string> rows;
    for (int i = 0; i < kRows; ++i) {
        // Runs of one security of varying length, a text through the code page now and then.
        const int security = (i / (1 + i % 4)) % 7;
        const std::string n = std::to_string(i);
        rows.push_back("20261215,20261214,20261216,A" + n + "," + (i % 100 == 0 ? "浦" : "0B") + "," + n + ",O" + n +
                       "," + std::to_string(1 + security % 2) + "," + names[security] + ",60000" +
                       std::to_string(security) + ",9" + n + "," + std::to_string(i % 1000) + "." +
                       std::to_string(i % 97) + "," + std::to_string(i * 7) + ",-" + n + ".5,100,10.30,0.0" + n + "," +
                       n + ",摘要" + n + ";");
    }
    std::string all = head;
    for (const std::string& row : rows)
        all += row;
    const auto table = Table(all);

    std::map<std::pair<std::string, std::string>, int> asked;
    int askedOnAnotherThread = 0;
    const auto caller = std::this_thread::get_id();
    const StockNameSuffix suffix = [&](const std::string& code, const std::string& market) {
        ++asked[{code, market}];
        askedOnAnotherThread += std::this_thread::get_id() != caller ? 1 : 0;
        return "-" + market;
    };
    const auto deals = BuildDealItems(table.get(), suffix);
    const auto plainDeals = BuildDealItems(table.get(), {});
    EXPECT_EQ(asked.size(), 7u);
    for (const auto& [security, times] : asked)
        EXPECT_EQ(times, 1) << security.first;
    const auto history = BuildDealHisItems(table.get(), suffix);
    const auto slips = BuildDeliveryItems(table.get(), suffix);
    ASSERT_EQ(deals.size(), std::size_t{kRows});
    ASSERT_EQ(history.size(), std::size_t{kRows});
    ASSERT_EQ(slips.size(), std::size_t{kRows});

    for (int from = 0; from < kRows; from += kShortList) {
        std::string part = head;
        for (int i = from; i < from + kShortList; ++i)
            part += rows[static_cast<std::size_t>(i)];
        const auto shortTable = Table(part);
        const auto shortDeals = BuildDealItems(shortTable.get(), suffix);
        const auto shortPlainDeals = BuildDealItems(shortTable.get(), {});
        const auto shortHistory = BuildDealHisItems(shortTable.get(), suffix);
        const auto shortSlips = BuildDeliveryItems(shortTable.get(), suffix);
        for (int i = 0; i < kShortList; ++i) {
            const auto at = static_cast<std::size_t>(from + i);
            const auto own = static_cast<std::size_t>(i);
            ASSERT_TRUE(SameBytes(deals[at], shortDeals[own])) << "trade " << at;
            ASSERT_TRUE(SameBytes(plainDeals[at], shortPlainDeals[own])) << "trade without a suffix " << at;
            ASSERT_TRUE(SameBytes(history[at], shortHistory[own])) << "historical trade " << at;
            ASSERT_TRUE(SameBytes(slips[at], shortSlips[own])) << "delivery slip " << at;
        }
    }
    EXPECT_EQ(askedOnAnotherThread, 0);
    // Linked as they are built: as built, then linked. Every tenth trade has an execution record,
    // and those five after it a status record, whose group's period is asked on the calling thread.
    SignalFixture fixture;
    for (int i = 0; i < kRows; i += 10) {
        fixture.AddExec("O" + std::to_string(i), 100 + i, 200 + i, 3);
        fixture.AddStatus(1, i + 5, 0, "O" + std::to_string(i + 5), 300 + i, 10);
    }
    int periodsAsked = 0;
    SDealSignalSources sources = fixture.Sources();
    sources.groupPeriod = [&](std::int32_t groupId, DWORD) {
        ++periodsAsked;
        askedOnAnotherThread += std::this_thread::get_id() != caller ? 1 : 0;
        return static_cast<WORD>(groupId % 7);
    };
    auto expected = BuildDealItems(table.get(), suffix);
    FillDealSignals(expected, sources);
    EXPECT_EQ(periodsAsked, kRows / 10);
    periodsAsked = 0;
    const auto linked = BuildLinkedDealItems(table.get(), suffix, sources);
    EXPECT_EQ(periodsAsked, kRows / 10);
    ASSERT_EQ(linked.size(), expected.size());
    for (std::size_t at = 0; at < linked.size(); ++at)
        ASSERT_TRUE(SameBytes(linked[at], expected[at])) << "linked trade " << at;
    EXPECT_EQ(le::Get64(linked[4'990].data() + trade_deal_field::kSignalId), 5'090u);
    EXPECT_EQ(le::Get64(linked[4'995].data() + trade_deal_field::kSignalId), 5'290u);
    EXPECT_EQ(le::Get16(linked[4'995].data() + trade_deal_field::kSignalType), 4'995 % 7);
    EXPECT_EQ(askedOnAnotherThread, 0);

    // The rows' own names, as the short lists give them too.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(deals[0].data() + 35)), plat::Utf8ToGbk("浦发银行"));
}

// A list is written into memory that is not zeroed first: a list whose every byte was written is
// freed, and a list of the same size from a table of one column takes its place (the allocator
// hands the freed memory out again), which must hold zeros everywhere else.
void ExpectZerosWhereTheTableHasNoCell()
{
    constexpr int kRows = 3'000;
    std::string full =
        "trddate,secuid,bsflag,ordersno,orderid,market,stkname,stkcode,prodcode,prodname,matchtime,matchcode,"
        "matchprice,matchqty,matchamt,matchtype,orderqty,orderprice,bondintr;";
    std::string sparse = "stkcode;";
    SignalFixture fixture;
    for (int i = 0; i < kRows; ++i) {
        const std::string n = std::to_string(i);
        full += "99999999,AAAAAAAAAA,BB,99999999,O" + n +
                ",9,NNNNNNNNNNNN,88888888,PPPPPPPPPPPP,"
                "QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ,99999999,MMMMMMMMMMMMMMMMMMMM,"
                "9999.9999,99999999,9999.9999,T,99999999,9999.9999,1.5;";
        sparse += "6" + n + ";";
        fixture.AddExec("O" + n, 0x7F7F7F7F, 0x7F7F7F7F, 0x7F);
    }
    const auto fullTable = Table(full);
    const auto sparseTable = Table(sparse);
    const SDealSignalSources sources = fixture.Sources();
    for (int round = 0; round < 2; ++round) {
        const auto dirty = BuildLinkedDealItems(fullTable.get(), {}, sources);
        ASSERT_EQ(dirty.size(), std::size_t{kRows});
        ASSERT_EQ(dirty[kRows - 1][kTradeDealItemSize - 1], 0);  // the record's last 16 bytes are reserved
        ASSERT_NE(le::Get64(dirty[kRows - 1].data() + trade_deal_field::kSignalId), 0u);
    }
    const auto deals = BuildLinkedDealItems(sparseTable.get(), {}, sources);
    ASSERT_EQ(deals.size(), std::size_t{kRows});
    for (int i = 0; i < kRows; ++i) {
        STradeDealItem expected{};
        const std::string code = "6" + std::to_string(i);
        std::memcpy(expected.data() + 44, code.data(), code.size());
        ASSERT_TRUE(SameBytes(deals[static_cast<std::size_t>(i)], expected)) << "trade " << i;
    }
}

TEST(AccountDataRecords, AListBuiltByOneThreadHoldsZerosWhereItsTableHasNoCell)
{
    ExpectZerosWhereTheTableHasNoCell();
}

TEST(AccountDataRecords, AListBuiltByTwoThreadsHoldsZerosWhereItsTableHasNoCell)
{
    const ListsSplitFrom2048Rows splitFrom2048Rows;
    ExpectZerosWhereTheTableHasNoCell();
}

}  // namespace
