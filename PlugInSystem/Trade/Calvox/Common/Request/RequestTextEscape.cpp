/*
 * Escapes and decodes whole strings through the header's per-character lookups.
 */
#include "Common/Request/RequestTextEscape.h"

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
        // A '#' that ends the text has no letter to look up and fails like an unknown pair.
        const int c = i + 1 < text.size() ? UnescapedChar(text[i + 1]) : -1;
        if (c < 0) {
            ok = false;
            return {};
        }
        out.push_back(static_cast<char>(c));
        // Steps over the letter, so "##A" gives "#A" and not a second escape.
        ++i;
    }
    ok = true;
    return out;
}
