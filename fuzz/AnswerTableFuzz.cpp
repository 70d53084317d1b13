// The answer-table parser and the answer-text splitters, over text as a server sends it.
//
// Input: one byte of switches, then the text. The table is parsed by both tokenizer widths
// (32 and 16 bytes per instruction), which must agree cell for cell and on the error; the
// text is also cut into two pages that are merged, and split the ways the answer readers
// split it.
#include "Common/Request/AnswerTableTokenizer.h"
#include "Common/Request/CTextTable.h"
#include "Common/Request/RequestTextEscape.h"
#include "FuzzInput.h"
#include "Services/Parser/TextSplitters.h"

#include <string>
#include <vector>

namespace {

struct SParsed {
    bool ok = false;
    std::string error;
    int rows = 0;
    int columns = 0;
    std::vector<std::string> cells;
};

SParsed ParseWith(bool wide, std::string_view text)
{
    AllowWideAnswerTokenizer(wide);
    CTextTable table;
    SParsed parsed;
    parsed.ok = table.Parse(text, &parsed.error);
    parsed.rows = table.GetRowCount();
    parsed.columns = table.GetColumnCount();
    CALVOX_FUZZ_CHECK(parsed.ok || (parsed.rows == 0 && parsed.columns == 0));
    for (int r = 0; r < parsed.rows; ++r) {
        for (int c = 0; c < parsed.columns; ++c) {
            const char* cell = table.GetValueAt(r, c);
            CALVOX_FUZZ_CHECK(cell != nullptr);
            parsed.cells.emplace_back(cell);
        }
    }
    // Every title finds its column, or a later one of the same title.
    for (int c = 0; c < parsed.columns; ++c)
        CALVOX_FUZZ_CHECK(table.GetColumnIndex(table.GetValueAt(0, c)) >= c);
    CALVOX_FUZZ_CHECK(table.GetValueAt(parsed.rows, 0) == nullptr);
    return parsed;
}

void MergePages(std::string_view text, std::size_t cut)
{
    CTextTable table;
    const bool first = table.Parse(text.substr(0, cut));
    const int rowsBefore = table.GetRowCount();
    const int columnsBefore = table.GetColumnCount();
    if (table.ParseAppend(text.substr(cut)) && first) {
        CALVOX_FUZZ_CHECK(table.GetRowCount() >= rowsBefore);
        CALVOX_FUZZ_CHECK(table.GetColumnCount() >= columnsBefore);
    } else if (first) {
        // A page that fails leaves the table as it was.
        CALVOX_FUZZ_CHECK(table.GetRowCount() == rowsBefore && table.GetColumnCount() == columnsBefore);
    }
    for (int r = 0; r < table.GetRowCount(); ++r)
        for (int c = 0; c < table.GetColumnCount(); ++c)
            CALVOX_FUZZ_CHECK(table.GetValueAt(r, c) != nullptr);
}

std::string Joined(const std::vector<std::string>& parts, char separator)
{
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i != 0)
            text.push_back(separator);
        text += parts[i];
    }
    return text;
}

void Split(std::string_view text, std::uint8_t switches)
{
    static constexpr char kSeparators[] = {'&', ';', ',', '|', '=', '#', '\n', '\0'};
    const char separator = kSeparators[switches % 8];
    std::vector<std::string> parts;
    SplitText(parts, text, separator, false, false);
    // Nothing skipped: the parts are the text again.
    CALVOX_FUZZ_CHECK(Joined(parts, separator) == text);
    parts.clear();
    SplitText(parts, text, separator, (switches & 0x10) != 0, (switches & 0x20) != 0);
    parts.clear();
    SplitTextAny(parts, text, "&;,", (switches & 0x10) != 0, (switches & 0x20) != 0);
    parts.clear();
    SplitOutsideBrackets(parts, text, separator, '(', ')', (switches & 0x40) != 0);
    parts.clear();
    SplitOutsideBrackets(parts, text, ',', '[', ']', (switches & 0x80) != 0);

    // The way an answer is read: key and value pairs, the function unescaped, the table parsed.
    CKeyValueMap pairs;
    SplitKeyValues(pairs, text, '&', '=', (switches & 0x08) != 0);
    if (const std::string* fun = pairs.Lookup("FUN")) {
        bool ok = true;
        (void)UnescapeText(*fun, ok);
    }
    if (const std::string* table = pairs.Lookup("TBL_OUT")) {
        CTextTable parsed;
        (void)parsed.Parse(*table);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzInput input(data, size);
    const std::uint8_t switches = input.Byte();
    const std::string_view text = CFuzzInput::Text(input.Rest());

    const SParsed wide = ParseWith(true, text);
    const SParsed narrow = ParseWith(false, text);
    CALVOX_FUZZ_CHECK(wide.ok == narrow.ok);
    CALVOX_FUZZ_CHECK(wide.error == narrow.error);
    CALVOX_FUZZ_CHECK(wide.rows == narrow.rows && wide.columns == narrow.columns);
    CALVOX_FUZZ_CHECK(wide.cells == narrow.cells);
    AllowWideAnswerTokenizer((switches & 1) != 0);

    MergePages(text, text.empty() ? 0 : switches % (text.size() + 1));
    Split(text, switches);
    return 0;
}
