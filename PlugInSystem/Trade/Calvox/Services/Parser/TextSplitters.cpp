/*
 * Cuts texts into parts and key/value pairs in a single pass from left to right. SplitText and
 * SplitTextAny differ only in the separator test they hand to SplitWhere; SplitOutsideBrackets has
 * its own loop because it counts levels. SplitKeyValues builds on SplitText. The splitters append
 * to parts and leave what it already holds.
 */
#include "Services/Parser/TextSplitters.h"

#include <cstddef>

namespace {

template <class IsSeparator>
void SplitWhere(std::vector<std::string>& parts, std::string_view text, IsSeparator isSeparator, bool skipEmpty,
                bool dropTrailingEmpty)
{
    // Handled apart because dropTrailingEmpty has no say here: an empty text still gives one empty
    // part unless skipEmpty is set.
    if (text.empty()) {
        if (!skipEmpty)
            parts.emplace_back();
        return;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isSeparator(text[i]))
            continue;
        if (i > start || !skipEmpty)
            parts.emplace_back(text.substr(start, i - start));
        start = i + 1;
    }
    // With neither flag "a,,b," gives "a", "", "b", ""; dropTrailingEmpty removes only the last of
    // these, skipEmpty both empty ones.
    if (start < text.size() || !(skipEmpty || dropTrailingEmpty))
        parts.emplace_back(text.substr(start));
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trimmed(std::string_view part)
{
    while (!part.empty() && IsBlank(part.front()))
        part.remove_prefix(1);
    while (!part.empty() && IsBlank(part.back()))
        part.remove_suffix(1);
    return part;
}

}  // namespace

void SplitText(std::vector<std::string>& parts, std::string_view text, char separator, bool skipEmpty,
               bool dropTrailingEmpty)
{
    SplitWhere(
        parts, text, [separator](char c) { return c == separator; }, skipEmpty, dropTrailingEmpty);
}

void SplitTextAny(std::vector<std::string>& parts, std::string_view text, std::string_view separators, bool skipEmpty,
                  bool dropTrailingEmpty)
{
    SplitWhere(
        parts, text, [separators](char c) { return separators.find(c) != std::string_view::npos; }, skipEmpty,
        dropTrailingEmpty);
}

void SplitOutsideBrackets(std::vector<std::string>& parts, std::string_view text, char separator, char open, char close,
                          bool trim)
{
    // With trim, blank parts vanish wherever they stand; without it only an empty last part does,
    // so an empty text yields nothing either way.
    auto add = [&](std::string_view part, bool last) {
        if (trim) {
            part = Trimmed(part);
            if (part.empty())
                return;
        } else if (last && part.empty()) {
            return;
        }
        parts.emplace_back(part);
    };
    // Every close removes a level, one without an open too: the rule of these texts is plain
    // counting, so the separators after a stray close stay uncut until an open brings the level
    // back to zero. The level moves by one a character, so a ptrdiff_t cannot overflow.
    std::ptrdiff_t level = 0;
    std::size_t start = 0;
    // Brackets stay in the part: "a,(b,c),d" gives "a", "(b,c)", "d". In "a)b,c(d,e" the level is
    // -1 at the first comma and 0 at the second, giving "a)b,c(d" and "e".
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == open) {
            ++level;
        } else if (c == close) {
            --level;
        } else if (c == separator && level == 0) {
            add(text.substr(start, i - start), false);
            start = i + 1;
        }
    }
    add(text.substr(start), true);
}

void SplitKeyValues(CKeyValueMap& map, std::string_view text, char partSeparator, char keySeparator, bool sizeMap)
{
    std::vector<std::string> parts;
    SplitText(parts, text, partSeparator, true, false);
    // Only an empty map is sized, so entries from an earlier call are left alone.
    if (sizeMap && map.IsEmpty())
        map.InitHashTable(HashTableSizeFor(parts.size()), true);
    for (const std::string& part : parts) {
        // With ';' and '=', "A=1;B=x=y;C" enters A as "1" and B as "x=y", while C is skipped for
        // want of a separator. "A=" enters an empty value.
        const std::size_t at = part.find(keySeparator);
        if (at == std::string::npos)
            continue;
        map.SetAt(std::string_view(part).substr(0, at), std::string_view(part).substr(at + 1));
    }
}
