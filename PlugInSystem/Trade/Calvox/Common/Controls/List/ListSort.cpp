#include "Common/Controls/List/ListSort.h"

#include "Platform/GbkCodec.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

constexpr std::string_view kFullWidthColon = "\xEF\xBC\x9A";  // '：'

bool IsCSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The leading whitespace, sign and digits of a text, as the C library reads a number.
std::string_view SkipSpace(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    return text.substr(i);
}

template <class T> int ThreeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int Sign(int c)
{
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareBytes(const std::string& a, const std::string& b)
{
    // char_traits<char> compares as unsigned bytes, as the code page's order needs.
    return Sign(a.compare(b));
}

std::string GbkKey(std::string_view utf8)
{
    return plat::IsAscii(utf8) ? std::string(utf8) : plat::Utf8ToGbk(utf8);
}

// Sorts the rows by one key per row, each computed once into a compact array of (key, place)
// entries that the comparisons read without going back to the cells. Equal keys keep their
// place in the current order: the place breaks ties, so an unstable sort gives the stable
// result. less must be a strict weak order of the keys.
template <class Key, class KeyOf, class Less>
std::vector<int> SortByKeys(const std::vector<int>& order, KeyOf keyOf, const SListSortRequest& request, Less less)
{
    struct Entry {
        Key key;
        int place;
    };
    const std::size_t count = order.size();
    // The keys are read in row order, not in the order shown: after one sort the shown order
    // jumps about the table, and reading cells in it misses the cache on nearly every row.
    const int lastRow = count > 0 ? std::max(*std::max_element(order.begin(), order.end()), -1) : -1;
    std::vector<int> placeOf(static_cast<std::size_t>(lastRow + 1), -1);
    for (std::size_t i = 0; i < count; ++i)
        if (order[i] >= 0)
            placeOf[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    std::vector<Entry> entries(count);
    std::size_t filled = 0;
    for (int row = 0; row <= lastRow; ++row) {
        const int place = placeOf[static_cast<std::size_t>(row)];
        if (place >= 0) {
            entries[static_cast<std::size_t>(place)] = {keyOf(row), place};
            ++filled;
        }
    }
    // An order that names a row twice (or a negative row) is read as it stands.
    if (filled != count)
        for (std::size_t i = 0; i < count; ++i)
            entries[i] = {keyOf(order[i]), static_cast<int>(i)};
    std::vector<int> primary;
    if (request.primaryKey) {
        primary.reserve(count);
        for (int row : order)
            primary.push_back(request.primaryKey(row));
    }
    const auto ordered = [&](const Entry& a, const Entry& b, bool ascending) {
        if (!primary.empty()) {
            const int pa = primary[static_cast<std::size_t>(a.place)];
            const int pb = primary[static_cast<std::size_t>(b.place)];
            if (pa != pb)
                return pa > pb;
        }
        if (ascending ? less(a.key, b.key) : less(b.key, a.key))
            return true;
        if (ascending ? less(b.key, a.key) : less(a.key, b.key))
            return false;
        return a.place < b.place;
    };
    if (request.ascending)
        std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) { return ordered(a, b, true); });
    else
        std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) { return ordered(a, b, false); });
    std::vector<int> sorted;
    sorted.reserve(count);
    for (const Entry& e : entries)
        sorted.push_back(order[static_cast<std::size_t>(e.place)]);
    return sorted;
}

// A column's own comparison need not be a strict weak order, which std::sort may not survive;
// the stable merge sort only ever misplaces rows.
std::vector<int> SortByCustomCompare(const std::vector<int>& order,
                                     const std::function<std::string_view(int row)>& text,
                                     const SListSortRequest& request)
{
    struct Entry {
        int primary;
        std::string key;
        int row;
    };
    const bool usePrimary = static_cast<bool>(request.primaryKey);
    std::vector<Entry> entries;
    entries.reserve(order.size());
    for (int row : order)
        entries.push_back({usePrimary ? request.primaryKey(row) : 0, std::string(text(row)), row});
    const int direction = request.ascending ? 1 : -1;
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (usePrimary && a.primary != b.primary)
            return a.primary > b.primary;
        return (request.compare ? Sign(request.compare(a.key, b.key)) : 0) * direction < 0;
    });
    std::vector<int> sorted;
    sorted.reserve(entries.size());
    for (const Entry& e : entries)
        sorted.push_back(e.row);
    return sorted;
}

}  // namespace

int ListIntegerValue(std::string_view text)
{
    text = SkipSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Saturates instead of overflowing, as the C library's strtol does.
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = std::min<std::int64_t>(value * 10 + (c - '0'), std::int64_t{INT_MAX} + 1);
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

double ListFloatValue(std::string_view text)
{
    text = SkipSpace(text);
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    double value = 0;
    (void)std::from_chars(text.data(), text.data() + text.size(), value);
    // A "nan" text compares equal to everything, which no order can hold; it counts as 0.
    return std::isnan(value) ? 0.0 : value;
}

int ListTimeValue(std::string_view text)
{
    std::string digits;
    digits.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ':') {
            ++i;
        } else if (text.substr(i, kFullWidthColon.size()) == kFullWidthColon) {
            i += kFullWidthColon.size();
        } else {
            digits += text[i++];
        }
    }
    return ListIntegerValue(digits);
}

int CompareListTexts(const SListSortRequest& request, std::string_view a, std::string_view b)
{
    switch (request.sortType) {
    case kSortInteger: return ThreeWay(ListIntegerValue(a), ListIntegerValue(b));
    case kSortFloat: return ThreeWay(ListFloatValue(a), ListFloatValue(b));
    case kSortTime: return ThreeWay(ListTimeValue(a), ListTimeValue(b));
    case kSortCustom: return request.compare ? Sign(request.compare(std::string(a), std::string(b))) : 0;
    default: {
        const int c = CompareBytes(GbkKey(a), GbkKey(b));
        return request.invertText ? -c : c;
    }
    }
}

std::vector<int> SortListRows(const std::vector<int>& order, const std::function<std::string_view(int row)>& text,
                              const SListSortRequest& request)
{
    const auto lessNumber = [](auto a, auto b) { return a < b; };
    switch (request.sortType) {
    case kSortInteger:
        return SortByKeys<int>(
            order, [&](int row) { return ListIntegerValue(text(row)); }, request, lessNumber);
    case kSortTime:
        return SortByKeys<int>(
            order, [&](int row) { return ListTimeValue(text(row)); }, request, lessNumber);
    case kSortFloat:
        return SortByKeys<double>(
            order, [&](int row) { return ListFloatValue(text(row)); }, request, lessNumber);
    case kSortCustom: return SortByCustomCompare(order, text, request);
    default: {
        const bool invert = request.invertText;
        return SortByKeys<std::string>(
            order, [&](int row) { return GbkKey(text(row)); }, request,
            [invert](const std::string& a, const std::string& b) {
                return invert ? CompareBytes(b, a) < 0 : CompareBytes(a, b) < 0;
            });
    }
    }
}
