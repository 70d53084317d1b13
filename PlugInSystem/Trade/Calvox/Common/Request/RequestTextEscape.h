#pragma once

// The escapes of request and answer texts. Values travel between ',' ';' '&' and '=', so those
// characters, line breaks and the escape character itself are written as '#' plus a letter.
// Every escaped character and every escape letter is ASCII below 0x40, a range no GBK or UTF-8
// multi-byte sequence uses, so the escapes work the same on GBK bytes and on UTF-8 text.
#include <string>
#include <string_view>

// The character that '#' followed by letter stands for, or -1 when that pair is no escape.
[[nodiscard]] inline int UnescapedChar(char letter) noexcept
{
    switch (letter) {
    case '#': return '#';
    case 'A': return '&';
    case 'C': return ',';
    case 'E': return '=';
    case 'N': return '\n';
    case 'R': return '\r';
    case 'S': return ';';
    default: return -1;
    }
}

// Appends text with every special character replaced by its escape.
void AppendEscapedText(std::string& out, std::string_view text);

[[nodiscard]] std::string EscapeText(std::string_view text);

// The text with its escapes decoded. A '#' followed by anything but an escape letter, or ending
// the text, makes the result empty and ok false.
[[nodiscard]] std::string UnescapeText(std::string_view text, bool& ok);
