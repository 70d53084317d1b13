#include "Common/Request/AnswerTableTokenizer.h"

#include "Common/Request/RequestTextEscape.h"
#include "Platform/GbkCellDecoder.h"
#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The table format read the plainest way, one byte at a time: the wide loops of the tokenizer
// must agree with it on every text, wherever separators, escapes, GBK bytes and NULs fall
// relative to 16- and 64-byte boundaries.
struct Reference {
    bool ok = false;
    std::string error;
    int rows = 0;
    int columns = 0;
    std::vector<std::string> cells;
};

Reference ReadPlainly(std::string text)
{
    Reference r;
    text = text.substr(0, text.find('\0'));
    std::size_t commas = 0;
    for (const char c : text) {
        if (c == ',') {
            ++commas;
        } else if (c == ';') {
            const int fields = static_cast<int>(commas) + 1;
            commas = 0;
            ++r.rows;
            if (r.columns == 0) {
                r.columns = fields;
            } else if (fields != r.columns) {
                r.error = kErrorColumnCountDiffers;
                return r;
            }
        }
    }
    if (!text.empty() && text.back() != ';') {
        r.error = kErrorMissingRowEnd;
        return r;
    }
    std::string field;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '#') {
            const int u = i + 1 < text.size() ? UnescapedChar(text[i + 1]) : -1;
            if (u < 0) {
                r.error = kErrorBadEscape;
                return r;
            }
            field.push_back(static_cast<char>(u));
            ++i;
        } else if (c == ',' || c == ';') {
            if (static_cast<int>(r.cells.size()) < r.columns && field.empty()) {
                r.error = kErrorEmptyTitle;
                return r;
            }
            r.cells.push_back(plat::GbkToUtf8(field));
            field.clear();
        } else {
            field.push_back(c);
        }
    }
    r.ok = true;
    return r;
}

std::string RandomText(std::mt19937& random)
{
    static const std::string kBytes = std::string("ab1,;#CNX\xD6\xD0\x81\x40\xFF", 14) + std::string(1, '\0');
    std::string text;
    if (random() % 2 == 0) {
        // Well formed mostly: rows of the same width with escaped values, sometimes spoiled.
        const int columns = 1 + static_cast<int>(random() % 5);
        const int rows = 1 + static_cast<int>(random() % 12);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                std::string value;
                const int length = static_cast<int>(random() % 40);
                for (int i = 0; i < length; ++i)
                    value.push_back(kBytes[random() % (kBytes.size() - 1)]);
                text += EscapeText(r == 0 && value.empty() ? "t" : value);
                text.push_back(c + 1 < columns ? ',' : ';');
            }
        }
        if (random() % 4 == 0 && !text.empty())
            text[random() % text.size()] = kBytes[random() % kBytes.size()];
    } else {
        const int length = static_cast<int>(random() % 200);
        for (int i = 0; i < length; ++i)
            text.push_back(kBytes[random() % kBytes.size()]);
    }
    return text;
}

// Both the 32-byte path (where the processor has it) and the 16-byte path.
class AnswerTableTokenizerPaths : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { AllowWideAnswerTokenizer(GetParam()); }
    void TearDown() override { AllowWideAnswerTokenizer(true); }
};

INSTANTIATE_TEST_SUITE_P(Tokenizer, AnswerTableTokenizerPaths, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "widest" : "sixteenBytes"); });

// The tokenizer's result for text, checked against the plain reading; true when it parsed.
bool AgreesWithPlainReading(const std::string& text, const std::string& what)
{
    const Reference expected = ReadPlainly(text);
    SAnswerTableTokens tokens;
    std::string error;
    const bool ok = TokenizeAnswerTable(text, tokens, &error);
    EXPECT_EQ(ok, expected.ok) << what;
    if (ok != expected.ok)
        return false;
    if (!ok) {
        EXPECT_EQ(error, expected.error) << what;
        return false;
    }
    EXPECT_EQ(tokens.rows, expected.rows) << what;
    EXPECT_EQ(tokens.columns, expected.columns) << what;
    EXPECT_EQ(tokens.cells.size(), expected.cells.size()) << what;
    if (tokens.cells.size() != expected.cells.size())
        return false;
    for (std::size_t i = 0; i < expected.cells.size(); ++i) {
        EXPECT_LT(tokens.cells[i], tokens.block.Size()) << what;
        if (tokens.cells[i] >= tokens.block.Size() ||
            std::string(tokens.block.Data() + tokens.cells[i]) != expected.cells[i]) {
            ADD_FAILURE() << what << ": cell " << i << " differs";
            return false;
        }
    }
    return true;
}

TEST_P(AnswerTableTokenizerPaths, AgreesWithPlainReadingOnRandomTexts)
{
    std::mt19937 random(20240607);
    int parsed = 0;
    for (int round = 0; round < 20000; ++round) {
        const std::string text = RandomText(random);
        parsed += AgreesWithPlainReading(text, "round " + std::to_string(round)) ? 1 : 0;
        if (HasFailure())
            return;
    }
    EXPECT_GT(parsed, 5000);  // the random texts must reach the copy pass often
}

// Texts longer than the random ones: the copy walks the text once and must still report a row
// fault before a fault of its own that comes earlier, stop at a NUL deep in the text, and grow
// the grid when fields are shorter than it was sized for.
TEST_P(AnswerTableTokenizerPaths, LongTextsAgreeWithPlainReading)
{
    std::string rows;  // 2,000 rows of 4 fields, escapes and GBK among them
    for (int r = 0; r < 2000; ++r)
        rows += std::to_string(r) + ",\xD6\xD0#C" + std::to_string(r % 7) + ",x#Sy,;";
    const std::string titles = "a,b,c,d;";
    std::string emptyFields = "t1,t2,t3,t4,t5,t6,t7,t8;";  // fields of one byte: the grid grows
    for (int r = 0; r < 20000; ++r)
        emptyFields += ",,,,,,,;";
    std::string nulInRow = titles + rows;
    nulInRow[nulInRow.size() / 2 + 3] = '\0';
    std::string nulAfterRow = titles + rows;
    nulAfterRow.insert(nulAfterRow.find(';', nulAfterRow.size() / 2) + 1, std::string(1, '\0') + "1,2;");
    struct SCase {
        const char* what;
        std::string text;
        bool ok;
        const char* error;
    };
    const SCase cases[] = {
        {"plain", titles + rows, true, ""},
        {"empty fields", emptyFields, true, ""},
        {"empty fields, one row short at the end", emptyFields + ",,,;", false, kErrorColumnCountDiffers},
        {"a short row, then a long one", titles + rows + "1,2,3;" + rows + "1,2,3,4,5;" + rows, false,
         kErrorColumnCountDiffers},
        {"bad escape, then a short row", titles + "1,#Q,3,4;" + rows + "1,2;" + rows, false, kErrorColumnCountDiffers},
        {"bad escape, then a long row", titles + rows + "#Q,2,3,4;" + rows + "1,2,3,4,5;", false,
         kErrorColumnCountDiffers},
        {"empty title, then no final ';'", "a,,c,d;" + rows + "1,2", false, kErrorMissingRowEnd},
        {"bad escape, then no final ';'", titles + rows + "1#,2,3,4;" + rows + "1,2,3,4", false, kErrorMissingRowEnd},
        {"bad escape only", titles + rows + "1,2,3,4#;" + rows, false, kErrorBadEscape},
        {"NUL inside a row", nulInRow, false, kErrorMissingRowEnd},
        {"NUL after a row", nulAfterRow, true, ""},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(AgreesWithPlainReading(c.text, c.what), c.ok) << c.what;
        if (!c.ok) {
            SAnswerTableTokens tokens;
            std::string error;
            EXPECT_FALSE(TokenizeAnswerTable(c.text, tokens, &error));
            EXPECT_EQ(error, c.error) << c.what;
        }
    }
}

// Fields longer than the wide loops' step; a block that must grow for the decoded cells.
TEST_P(AnswerTableTokenizerPaths, LongFieldsAndGrowingBlock)
{
    const std::string longAscii(1000, 'x');
    const std::string longGbk = [] {
        std::string s;
        for (int i = 0; i < 300; ++i)
            s += "\xD6\xD0";
        return s;
    }();
    const std::string text = "a,b;" + longAscii + "#C," + longGbk + ";";
    SAnswerTableTokens tokens;
    ASSERT_TRUE(TokenizeAnswerTable(text, tokens, nullptr));
    EXPECT_EQ(std::string(tokens.block.Data() + tokens.cells[2]), longAscii + ",");
    std::string chinese;
    for (int i = 0; i < 300; ++i)
        chinese += "中";
    EXPECT_EQ(std::string(tokens.block.Data() + tokens.cells[3]), chinese);
    EXPECT_LE(tokens.block.Size(), 2 * text.size());
}

// Cells of one byte above ASCII need more room than the block's first guess, which is then
// made for all cells still to come; a cell whose bytes the codec replaces one by one needs more
// than its share.
TEST_P(AnswerTableTokenizerPaths, BlockGrowsForShortAndReplacedCells)
{
    const std::string bad(12, '\xFF');
    std::string text = "t;";
    for (int i = 0; i < 2000; ++i)
        text += "\xD6\xD0;\x80;";
    text += bad + ";";
    const std::string euro = plat::GbkToUtf8("\x80");
    const std::string replaced = plat::GbkToUtf8(bad);
    ASSERT_GT(euro.size(), 1u);
    ASSERT_GT(replaced.size(), GbkCellDecodeRoom(bad.size()));
    SAnswerTableTokens tokens;
    ASSERT_TRUE(TokenizeAnswerTable(text, tokens, nullptr));
    ASSERT_EQ(tokens.rows, 4002);
    for (int row = 1; row <= 4000; ++row)
        ASSERT_EQ(std::string(tokens.block.Data() + tokens.cells[row]), row % 2 == 1 ? "中" : euro) << row;
    EXPECT_EQ(std::string(tokens.block.Data() + tokens.cells[4001]), replaced);
}

}  // namespace
