#include "Business/Corvana/Output/ExportFormat.h"

#include "Business/Corvana/Output/CExportFileWriter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

SExportSource Source(const Rows& rows, std::vector<std::string> titles = {}, bool hasTitles = false)
{
    SExportSource source;
    source.rowCount = static_cast<int>(rows.size());
    source.columnCount = rows.empty() ? static_cast<int>(titles.size()) : static_cast<int>(rows[0].size());
    source.cell = [rows](int row, int col) { return rows[row][col]; };
    source.hasTitles = hasTitles;
    source.titles = std::move(titles);
    return source;
}

std::string Export(const SExportSource& source, ExportKind kind)
{
    std::string out = ExportHead(source, kind);
    AppendExportRows(source, kind, 0, source.rowCount, out);
    return out;
}

std::string Pad(const std::string& bytes, std::size_t width = 20)
{
    return bytes + std::string(width > bytes.size() ? width - bytes.size() : 0, ' ');
}

const std::string kDashes(103, '-');
// "代码", "名称", "数量", "浦发" in the code page.
const std::string kCodeGbk = "\xB4\xFA\xC2\xEB";
const std::string kNameGbk = "\xC3\xFB\xB3\xC6";
const std::string kQtyGbk = "\xCA\xFD\xC1\xBF";
const std::string kPufaGbk = "\xC6\xD6\xB7\xA2";

struct ExportCase {
    const char* name;
    SExportSource source;
    ExportKind kind;
    std::string bytes;
};

const Rows kTwoRowsSecondEmpty = {{"600000", "浦发", "100"}, {"", "", ""}};
const std::vector<std::string> kTitles = {"代码", "名称", "数量"};

const ExportCase kExportCases[] = {
    {"listTextHasDashesBlankLineHeaderAndTheOneFullRow", Source(kTwoRowsSecondEmpty, kTitles, true), ExportKind::Text,
     kDashes + "\r\n\r\n" + Pad(kCodeGbk) + Pad(kNameGbk) + Pad(kQtyGbk) + "\r\n" + Pad("600000") + Pad(kPufaGbk) +
         Pad("100") + "\r\n"},
    {"listCsvHasHeaderAndTheOneFullRow", Source(kTwoRowsSecondEmpty, kTitles, true), ExportKind::Csv,
     kCodeGbk + "," + kNameGbk + "," + kQtyGbk + "\r\n600000," + kPufaGbk + ",100\r\n"},
    {"callbackTextHasNoHeader", Source({{"a", ""}, {"", "b"}}), ExportKind::Text,
     kDashes + "\r\n\r\n" + Pad("a") + Pad("") + "\r\n" + Pad("") + Pad("b") + "\r\n"},
    {"callbackCsvHasNoHeader", Source({{"a", ""}, {"", ""}, {"", "b"}}), ExportKind::Csv, "a,\r\n,b\r\n"},
    {"longCellIsWrittenWholeAndShiftsTheNext", Source({{"123456789012345678901234", "x"}}), ExportKind::Text,
     kDashes + "\r\n\r\n123456789012345678901234" + Pad("x") + "\r\n"},
    {"csvQuotesOnlyCellsThatNeedIt", Source({{"1,5", "say \"hi\"", "two\r\nlines", "plain"}}), ExportKind::Csv,
     "\"1,5\",\"say \"\"hi\"\"\",\"two\r\nlines\",plain\r\n"},
    {"noRowsListGivesOnlyTheHead", Source({}, kTitles, true), ExportKind::Csv,
     kCodeGbk + "," + kNameGbk + "," + kQtyGbk + "\r\n"},
    {"noRowsCallbackTextGivesOnlyTheSeparator", Source({}), ExportKind::Text, kDashes + "\r\n\r\n"},
};

class ExportBytes : public ::testing::TestWithParam<ExportCase> {};

TEST_P(ExportBytes, AreTheFormatByteForByte)
{
    EXPECT_EQ(Export(GetParam().source, GetParam().kind), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Output, ExportBytes, ::testing::ValuesIn(kExportCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExportBytes, PadByCodePageBytesNotCharacters)
{
    // Two Chinese characters are four bytes, so sixteen blanks follow, as the C library pads.
    EXPECT_EQ(PaddedCellLine({"浦发"}), kPufaGbk + std::string(16, ' '));
}

// Cells at the width's edges, and cells with a character the code page cannot hold, which is
// written as '?' and padded like any other.
TEST(ExportBytes, PaddedCellsAtTheWidthAndWithoutACodePageCharacter)
{
    const struct {
        std::string utf8;
        std::string padded;
    } cases[] = {
        {"12345678901234567890", "12345678901234567890"},
        {"1234567890123456789", "1234567890123456789 "},
        {"浦发浦发浦发浦", kPufaGbk + kPufaGbk + kPufaGbk + "\xC6\xD6" + std::string(6, ' ')},  // 21 bytes in UTF-8
        {"a😀b", "a?b" + std::string(17, ' ')},
        {"浦\xEA\xB0\x80", "\xC6\xD6?" + std::string(17, ' ')},  // U+AC00 is not in the code page
        {"x\xFF", "x?" + std::string(18, ' ')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PaddedCellLine({c.utf8}), c.padded) << c.utf8;
}

// Rows of a cell of every length up to just past the width, all ASCII and with a character of
// the code page or a byte iconv answers with '?' at each place, between other cells: each cell
// is its own code-page bytes padded to the width, and a cell past the width moves the cells
// after it.
TEST(ExportBytes, EveryCellLengthWithACharacterAtEveryPlace)
{
    Rows rows;
    std::string expected = kDashes + "\r\n\r\n";
    const auto add = [&](const std::string& utf8, const std::string& gbk) {
        rows.push_back({utf8, "7", utf8});
        expected += Pad(gbk) + Pad("7") + Pad(gbk) + "\r\n";
    };
    for (std::size_t length = 0; length <= 21; ++length) {
        std::string letters;
        for (std::size_t i = 0; i < length; ++i)
            letters += static_cast<char>('a' + i);
        add(letters, letters);
        for (std::size_t at = 0; at < length; ++at) {
            std::string stray = letters;
            stray[at] = '\xFF';
            std::string asked = letters;
            asked[at] = '?';
            add(stray, asked);
            if (at + 3 <= length)
                add(letters.substr(0, at) + "浦" + letters.substr(at + 3),
                    letters.substr(0, at) + "\xC6\xD6" + letters.substr(at + 3));
        }
    }
    EXPECT_EQ(Export(Source(rows), ExportKind::Text), expected);
}

TEST(ExportBytes, WrittenInBatchesEqualWrittenAtOnce)
{
    Rows rows;
    for (int i = 0; i < 25; ++i)
        rows.push_back({std::to_string(i), i % 4 == 0 ? "" : "x", ""});
    const SExportSource source = Source(rows);
    std::string batched = ExportHead(source, ExportKind::Csv);
    for (int from = 0; from < source.rowCount; from += 7)
        AppendExportRows(source, ExportKind::Csv, from, from + 7, batched);
    EXPECT_EQ(batched, Export(source, ExportKind::Csv));
}

// Steps of many rows, each less than the writer sends at once, over a file of a few of its
// pieces, with empty rows among them: the file holds the bytes made at once, in order.
TEST(ExportBytes, WriterFileEqualsTheBytesMadeAtOnce)
{
    Rows rows;
    for (int i = 0; i < 12'000; ++i)
        rows.push_back(i % 9 == 0 ? std::vector<std::string>{"", "", ""}
                                  : std::vector<std::string>{std::to_string(i), "浦发", std::string(i % 40, 'x')});
    const SExportSource source = Source(rows, {"代码", "名称", "数量"}, true);
    TempFolder temp;
    const std::string path = temp.File("list.txt");
    CExportFileWriter writer;
    ASSERT_TRUE(writer.Open(path, source, ExportKind::Text));
    while (!writer.Done())
        ASSERT_TRUE(writer.WriteRows(2'000));
    ASSERT_TRUE(writer.Close());
    std::ifstream file(path, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(written, Export(source, ExportKind::Text));
}

struct PageCase {
    const char* name;
    int rows;
    int linesPerPage;
    int pages;
};

const PageCase kPageCases[] = {
    {"portrait61RowsTwoPages", 61, kPortraitLinesPerPage, 2},
    {"portrait60RowsOnePage", 60, kPortraitLinesPerPage, 1},
    {"landscape42RowsOnePage", 42, kLandscapeLinesPerPage, 1},
    {"landscape43RowsTwoPages", 43, kLandscapeLinesPerPage, 2},
    {"noRowsNoPage", 0, kPortraitLinesPerPage, 0},
};

class ExportPageCount : public ::testing::TestWithParam<PageCase> {};

TEST_P(ExportPageCount, RoundsUp)
{
    EXPECT_EQ(::ExportPageCount(GetParam().rows, GetParam().linesPerPage), GetParam().pages);
}

INSTANTIATE_TEST_SUITE_P(Output, ExportPageCount, ::testing::ValuesIn(kPageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultExportPath, IsFolderDateUnderscoreNameAndStaysInTheFolder)
{
    const QDate date(2026, 3, 7);
    EXPECT_EQ(DefaultExportPath("/home/u/Documents", date, "当日委托", ".txt"),
              "/home/u/Documents/20260307_当日委托.txt");
    EXPECT_EQ(DefaultExportPath("/home/u/Documents/", date, "持仓", ".csv"), "/home/u/Documents/20260307_持仓.csv");
    EXPECT_EQ(DefaultExportPath("/d", date, "../a/b\\c", ".csv"), "/d/20260307_.._a_b_c.csv");
}

}  // namespace
