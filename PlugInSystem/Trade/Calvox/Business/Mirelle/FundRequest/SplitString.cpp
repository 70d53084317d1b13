/*
 * Cuts a text at a one-byte separator in one pass from left to right, adding to whatever *out
 * already holds.
 */
#include "Business/Mirelle/FundRequest/SplitString.h"

void SplitString(std::vector<std::string>* out, std::string_view text, char separator, bool skipEmpty, bool noTail)
{
    if (out == nullptr)
        return;
    if (text.empty()) {
        if (!skipEmpty)
            out->emplace_back();
        return;
    }
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        if (!skipEmpty || at > start)
            out->emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    const std::string_view tail = text.substr(start);
    // "a,,b," gives a, empty, b, empty without flags; noTail drops the last empty piece, skipEmpty
    // both.
    if (!tail.empty() || (!skipEmpty && !noTail))
        out->emplace_back(tail);
}
