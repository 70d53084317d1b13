/*
 * Turns a market word and a code into a numeric security class, 0 when no rule matches.
 * ClassifySecurity picks the market's rules, and the exchange functions then test prefixes from
 * top to bottom with the first match winning, so a narrow prefix has to stand before a wider one
 * that contains it. Their opening length check is what lets the later steps index characters
 * without bounds tests. GetLimitRule switches on some of these numbers, so renumbering a class
 * also affects the price limits.
 */
#include "Common/Securities/SecurityClass.h"

#include <array>
#include <cstring>

namespace {

using Code = std::string_view;

// Exchange-listed codes are six characters; the prefix rules only hold for them.
constexpr std::size_t kListedCodeLength = 6;

// Classes by the second and third digit of a code, 0 where the rule does not match.
using DigitTable = std::array<std::array<short, 10>, 10>;

// Shanghai codes of the form "1dd…" (bonds, repos, funds), the second digit 1 aside.
constexpr DigitTable kShanghaiOneCodes{{
    {0, 310, 0, 0, 0, 0, 0, 0, 0, 0},
    {},  // "11…" is one class whatever follows
    {313, 0, 0, 0, 313, 0, 315, 313, 320, 313},
    {310, 312, 316, 0, 0, 317, 311, 316, 0, 313},
    {310, 0, 312, 311, 0, 317, 312, 310, 0, 312},
    {317, 317, 313, 0, 0, 311, 312, 310, 0, 312},
    {310, 0, 317, 311, 0, 312, 317, 317, 312, 312},
    {0, 310, 0, 310, 0, 311, 0, 317, 317, 312},
    {0, 0, 0, 312, 313, 311, 310, 0, 311, 312},
    {0, 0, 0, 312, 0, 0, 317, 317, 0, 0},
}};

// Shanghai codes of the form "7dd…" (subscriptions and placings).
constexpr DigitTable kShanghaiSevenCodes{{
    {0, 0, 0, 0, 325, 0, 0, 0, 0, 0},
    {0, 0, 0, 323, 324, 325, 0, 0, 323, 324},
    {0, 0, 0, 0, 0, 0, 325, 0, 0, 0},
    {0, 0, 0, 323, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 324, 0, 0, 0, 0, 0},
    {322, 322, 0, 325, 323, 0, 324, 0, 327, 326},
    {0, 0, 0, 0, 325, 0, 0, 0, 0, 0},
    {},
    {0, 0, 0, 323, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 324, 0, 0, 0, 0, 0},
}};

struct NamedCode {
    const char* code;
    int securityClass;
};

// Shanghai index codes below "001000" with a class of their own.
constexpr NamedCode kShanghaiIndexes[] = {
    {"000002", 201}, {"000003", 202}, {"000011", 203}, {"000012", 204},
    {"000022", 205}, {"000061", 206}, {"000101", 207}, {"000116", 208},
};

// Shenzhen index codes with a class of their own.
constexpr NamedCode kShenzhenIndexes[] = {
    {"399002", 401}, {"399107", 401}, {"399003", 402}, {"399108", 402}, {"399305", 403},
    {"399006", 404}, {"399298", 405}, {"399299", 406}, {"399301", 407}, {"399302", 408},
    {"399481", 409}, {"399289", 410}, {"399290", 411},
};

// Shanghai prefixes of three characters (rule 4 of the exchange's scheme).
constexpr NamedCode kShanghaiPrefixes[] = {
    {"204", 321}, {"230", 310}, {"231", 310}, {"250", 317}, {"251", 317},
    {"260", 312}, {"261", 312}, {"270", 313}, {"271", 313},
};

// A code shorter than the prefix gives false without a read past its end, since substr cuts the
// count to what is there.
bool Starts(Code code, Code prefix)
{
    return code.substr(0, prefix.size()) == prefix;
}

// Byte order on unsigned characters, as strcmp compares.
int Compare(Code a, Code b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    // With n at 0 memcmp is skipped, as an empty view may hold a null pointer.
    const int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
    if (c != 0)
        return c;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int DigitOf(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

// The class a digit table gives the second and third characters, 0 when they are no digits.
int FromTable(const DigitTable& table, Code code)
{
    // Reads two characters unchecked, so the caller must have ensured the length. "120001" takes
    // row 2, column 0 of kShanghaiOneCodes and gives 313.
    const int second = DigitOf(code[1]);
    const int third = DigitOf(code[2]);
    return second < 0 || third < 0 ? 0 : table[second][third];
}

// Matches the whole code. The last argument lets a caller name its general index class: with
// kShanghaiIndexes "000003" gives 202, while "000001" gives the 200 passed in.
template <std::size_t N> int Lookup(const NamedCode (&table)[N], Code code, int otherwise)
{
    for (const NamedCode& entry : table)
        if (code == entry.code)
            return entry.securityClass;
    return otherwise;
}

template <std::size_t N> int LookupPrefix(const NamedCode (&table)[N], Code code)
{
    for (const NamedCode& entry : table)
        if (Starts(code, entry.code))
            return entry.securityClass;
    return 0;
}

int ClassifyShanghai(bool quoteMarket, Code code)
{
    if (code.size() != kListedCodeLength)
        return 0;
    // Low codes are read as indexes on the quote market alone: "000001" is 200 there, but falls
    // through to 0 when quoteMarket is false.
    if (quoteMarket && Compare(code, "001000") < 0)
        return Lookup(kShanghaiIndexes, code, 200);
    // Has to precede the "01" test, which would take "018" codes as 304.
    if (Starts(code, "018"))
        return 318;
    if (Starts(code, "01") || Starts(code, "02"))
        return 304;
    if (code[0] == '1' && DigitOf(code[1]) >= 0) {
        if (code[1] == '1')
            return 314;
        // A 0 from the table is not the final answer: "122000" finds 0 here, matches no prefix and
        // ends as 322 in the range test below.
        if (const int c = FromTable(kShanghaiOneCodes, code); c != 0)
            return c;
    }
    // These prefixes lie inside the range tested next, so "204001" would become 322 instead of 321
    // if the two steps changed places.
    if (const int c = LookupPrefix(kShanghaiPrefixes, code); c != 0)
        return c;
    if (Compare(code, "001000") >= 0 && Compare(code, "299999") <= 0)
        return 322;
    if (Starts(code, "60"))
        return 301;
    if (Starts(code, "689"))
        return 309;
    if (Starts(code, "68"))
        return 307;
    // A code the table leaves at 0, such as "700000", matches none of the remaining tests and
    // returns 0.
    if (code[0] == '7')
        if (const int c = FromTable(kShanghaiSevenCodes, code); c != 0)
            return c;
    if (Starts(code, "900"))
        return 302;
    if (code[0] == '5') {
        if (Starts(code, "519"))
            return 306;
        if (Starts(code, "588") || Starts(code, "589"))
            return 303;
        if (Starts(code, "580") || Starts(code, "582"))
            return 305;
        // The "58" codes not named above have no class, so "581000" gives 0 while "510300" gives
        // 303.
        return Starts(code, "58") ? 0 : 303;
    }
    return 0;
}

// Shenzhen codes beginning "1" (bonds, repos, funds), by the characters after it.
int ClassifyShenzhenOne(Code code)
{
    const char third = code[2];
    const char fourth = code[3];
    // strchr also finds the set's terminator, so without the second test a '\0' inside the code
    // would match any set.
    const auto in = [](char c, const char* set) { return std::strchr(set, c) != nullptr && c != '\0'; };
    switch (code[1]) {
    case '0':
        if (in(third, "012"))
            return 504;
        if (in(third, "45679"))
            return 507;
        if (third == '8' && fourth == '4')
            return 504;
        if (third == '8' && in(fourth, "689"))
            return 517;
        return 0;
    case '1':
        switch (third) {
        case '0': return 504;
        case '1': return fourth == '9' ? 510 : (in(fourth, "01") ? 511 : 0);
        case '2': return 509;
        case '4': return 516;
        case '5': return 518;
        case '6': return 508;
        case '7': return 515;
        case '8': return in(fourth, "45678") ? 516 : (fourth == '9' ? 518 : 0);
        case '9': return 519;
        default: return 0;
        }
    case '2':
        if (third == '0')
            return 514;
        if (third == '1')
            return 519;
        return in(third, "378") ? 512 : 0;
    case '3':
        if (third == '0')
            return 510;
        // Five characters decide here; other codes starting "131" match no later test and give 0.
        if (Starts(code, "13180") || Starts(code, "13181"))
            return 520;
        if (third == '3')
            return 516;
        return in(third, "6789") ? 508 : 0;
    case '4':
        if (in(third, "346"))
            return 508;
        return third == '9' ? 509 : 0;
    case '5':
    case '6':
    case '7': return 505;
    case '8': return 503;
    case '9': return in(third, "0128") ? 507 : 0;
    default: return 0;
    }
}

int ClassifyShenzhen(Code code)
{
    if (code.size() != kListedCodeLength)
        return 0;
    if (Starts(code, "00"))
        return code[2] >= '0' && code[2] <= '4' ? 501 : 0;
    if (Starts(code, "03"))
        return 506;
    if (Starts(code, "20"))
        return 502;
    if (code[0] == '1')
        return ClassifyShenzhenOne(code);
    if (Starts(code, "30"))
        return 560;
    // No "395" code has an entry in the table, so these end as 400 like the unlisted "399" codes;
    // "399107" shares 401 with "399002".
    if (Starts(code, "399") || Starts(code, "395"))
        return Lookup(kShenzhenIndexes, code, 400);
    return 0;
}

int ClassifyBeijing(Code code)
{
    if (code.size() != kListedCodeLength)
        return 0;
    if (code[0] != '8')
        return 700;
    if (Starts(code, "81"))
        return 701;
    return Starts(code, "899") ? 703 : 700;
}

}  // namespace

int ClassifySecurity(std::uint32_t market, Code code)
{
    // Case labels must be constants, so MarketWord has to be computable at compile time and give
    // each name here a different value.
    switch (market) {
    case MarketWord("SHHQ"): return ClassifyShanghai(true, code);
    case MarketWord("SHHG"): return ClassifyShanghai(false, code);
    case MarketWord("SZHQ"):
    case MarketWord("SZHG"): return ClassifyShenzhen(code);
    case MarketWord("BJHQ"): return ClassifyBeijing(code);
    case MarketWord("BJZQ"): return code.size() == kListedCodeLength ? 702 : 0;
    case MarketWord("SZSB"):
        if (code.size() != kListedCodeLength)
            return 0;
        return Starts(code, "420") ? 571 : 570;
    // The code is not looked at, so even an empty one gives 600.
    case MarketWord("BARD"):
    case MarketWord("BR01"): return 600;
    case MarketWord("QORB"):
        if (code == "0")
            return 100;
        if (code == "0A01")
            return 101;
        if (code == "C0")
            return 102;
        return code == "C0A01" ? 103 : 0;
    // The market decides what a code means: "000001" is 50 here and 200 under SHHQ.
    case MarketWord("TUVO"):
        if (code == "000001")
            return 50;
        return code == "399001" ? 51 : 0;
    default: return 0;
    }
}

int ClassifySecurity(std::uint32_t market, const char* code)
{
    // A string_view cannot be built from null, so null gives 0 in any market, even where an empty
    // text gives 600. The explicit Code selects the other overload; passing the bare pointer would
    // call this one again without end.
    return code == nullptr ? 0 : ClassifySecurity(market, Code(code));
}
