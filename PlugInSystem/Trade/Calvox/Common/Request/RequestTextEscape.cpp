#include "Common/Request/RequestTextEscape.h"

namespace {

// The escape letter of a character, or 0 when the character stands for itself.
char EscapeLetter(char c) noexcept
{
    switch (c) {
    case '\n': return 'N';
    case '\r': return 'R';
    case '#': return '#';
    case '&': return 'A';
    case ',': return 'C';
    case ';': return 'S';
    case '=': return 'E';
    default: return 0;
    }
}

}  // namespace

void AppendEscapedText(std::string& out, std::string_view text)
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

std::string EscapeText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    AppendEscapedText(out, text);
    return out;
}

std::string UnescapeText(std::string_view text, bool& ok)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '#') {
            out.push_back(text[i]);
            continue;
        }
        const int c = i + 1 < text.size() ? UnescapedChar(text[i + 1]) : -1;
        if (c < 0) {
            ok = false;
            return {};
        }
        out.push_back(static_cast<char>(c));
        ++i;
    }
    ok = true;
    return out;
}
