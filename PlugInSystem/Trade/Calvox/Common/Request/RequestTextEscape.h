#pragma once

// The escapes of request and answer texts. Values travel between ',' ';' '&' and '=', so those
// characters, line breaks and the escape character itself are written as '#' plus a letter.
// Every escaped character and every escape letter is ASCII below 0x40, a range no GBK or UTF-8
// multi-byte sequence uses, so the escapes work the same on GBK bytes and on UTF-8 text.
#include <string>
#include <string_view>

namespace request_text_escape {

// Each escape: the letter after '#' and the character it stands for.
struct SEscape {
    char letter;
    char character;
};
inline constexpr SEscape kEscapes[] = {{'#', '#'},  {'A', '&'},  {'C', ','}, {'E', '='},
                                       {'N', '\n'}, {'R', '\r'}, {'S', ';'}};

// A table over every byte, filled from the escapes: from their letters (kByLetter) or their
// characters, with empty as what a byte without an escape gives.
struct STable {
    signed char values[256];
};
template <bool kByLetter> constexpr STable MakeTable(signed char empty)
{
    STable table{};
    for (signed char& value : table.values)
        value = empty;
    for (const SEscape& escape : kEscapes) {
        const char key = kByLetter ? escape.letter : escape.character;
        table.values[static_cast<unsigned char>(key)] =
            static_cast<signed char>(kByLetter ? escape.character : escape.letter);
    }
    return table;
}

}  // namespace request_text_escape

// The character that '#' followed by letter stands for, or -1 when that pair is no escape. One
// load from a table, with no branch that depends on the letter: the answer parser looks up an
// escape in the middle of its loop.
[[nodiscard]] inline int UnescapedChar(char letter) noexcept
{
    static constexpr request_text_escape::STable kUnescaped = request_text_escape::MakeTable<true>(-1);
    return kUnescaped.values[static_cast<unsigned char>(letter)];
}

// The escape letter of a character, or 0 when the character stands for itself.
[[nodiscard]] inline char EscapeLetter(char c) noexcept
{
    static constexpr request_text_escape::STable kLetters = request_text_escape::MakeTable<false>(0);
    return static_cast<char>(kLetters.values[static_cast<unsigned char>(c)]);
}

// Appends text with every special character replaced by its escape, to a string of any
// allocator (a request's texts use one that wipes what it frees).
template <class Text> void AppendEscapedText(Text& out, std::string_view text)
{
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char letter = EscapeLetter(text[i]);
        if (letter == 0)
            continue;
        out.append(text.data() + runStart, i - runStart);
        out.push_back('#');
        out.push_back(letter);
        runStart = i + 1;
    }
    out.append(text.data() + runStart, text.size() - runStart);
}

[[nodiscard]] std::string EscapeText(std::string_view text);

// The text with its escapes decoded. A '#' followed by anything but an escape letter, or ending
// the text, makes the result empty and ok false.
[[nodiscard]] std::string UnescapeText(std::string_view text, bool& ok);
