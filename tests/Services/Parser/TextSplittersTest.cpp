/*
 * Runs the text splitters over tables of inputs and expected parts, and checks the key/value
 * splitter through lookups in the map it fills. Each table row becomes a gtest case of its own
 * through a parameterized fixture, so a further splitting rule can be covered by adding a row.
 * Together the rows pin down what happens to empty parts, when a bracket hides a separator, and
 * when the map's hash table gets a new size.
 */
#include "Services/Parser/TextSplitters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Parts = std::vector<std::string>;

// The name becomes the suffix of the gtest case, so it must be unique within its table and hold
// only letters and digits.
struct SplitterCase {
    const char* name;
    std::string text;
    bool skipEmpty;
    bool dropTrailingEmpty;
    Parts parts;
};

// The two flags differ in reach: skipEmpty removes empty parts wherever they stand, while
// dropTrailingEmpty acts only at the end, so "&a" keeps its empty first part. Empty text counts as
// one empty part, which dropTrailingEmpty leaves and skipEmpty removes.
const SplitterCase kSplitterCases[] = {
    {"plain", "a&b&c", false, false, {"a", "b", "c"}},
    {"emptyInsideKept", "a&&b", false, false, {"a", "", "b"}},
    {"emptyInsideSkipped", "a&&b", true, false, {"a", "b"}},
    {"trailingEmptyKept", "a&b&", false, false, {"a", "b", ""}},
    {"trailingEmptyDropped", "a&b&", false, true, {"a", "b"}},
    {"trailingEmptySkipped", "a&b&", true, false, {"a", "b"}},
    {"leadingEmptyNotDroppedByTrailingFlag", "&a", false, true, {"", "a"}},
    {"noSeparator", "abc", true, true, {"abc"}},
    {"emptyTextGivesOneEmptyPart", "", false, false, {""}},
    {"emptyTextIgnoresTrailingFlag", "", false, true, {""}},
    {"emptyTextSkipped", "", true, false, {}},
    {"separatorOnly", "&", false, false, {"", ""}},
    {"separatorOnlySkipped", "&", true, false, {}},
};

class Split : public ::testing::TestWithParam<SplitterCase> {};

TEST_P(Split, CutsAtTheSeparator)
{
    const SplitterCase& c = GetParam();
    Parts parts = {"kept"};  // splitters append
    SplitText(parts, c.text, '&', c.skipEmpty, c.dropTrailingEmpty);
    Parts expected = {"kept"};
    expected.insert(expected.end(), c.parts.begin(), c.parts.end());
    EXPECT_EQ(parts, expected);
}

INSTANTIATE_TEST_SUITE_P(Parser, Split, ::testing::ValuesIn(kSplitterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Parser, SplitTextAnyCutsAtEveryCharacterOfTheSet)
{
    Parts parts;
    // The final ';' leaves an empty part that the trailing flag removes, while the one between the
    // two commas stays.
    SplitTextAny(parts, "a,b;c,,d;", ",;", false, true);
    EXPECT_EQ(parts, (Parts{"a", "b", "c", "", "d"}));
    parts.clear();
    SplitTextAny(parts, "a,b;c,,d;", ",;", true, false);
    EXPECT_EQ(parts, (Parts{"a", "b", "c", "d"}));
}

struct BracketCase {
    const char* name;
    std::string text;
    bool trim;
    Parts parts;
};

// The results fit a depth count that cuts only at zero. In "a),b,c" the stray close takes it to -1
// and no comma cuts; in "a),(b,c" the open brings it back to 0, so the second comma does. An empty
// last part is dropped even without trim.
const BracketCase kBracketCases[] = {
    {"separatorsInsideKept", "a,f(b,c),d", false, {"a", "f(b,c)", "d"}},
    {"nested", "x(a,(b,c)),y", false, {"x(a,(b,c))", "y"}},
    {"emptyPartsKeptWithoutTrim", "a,,b,", false, {"a", "", "b"}},
    {"trimmedAndEmptyDropped", " a , , ( b , c ) ,", true, {"a", "( b , c )"}},
    {"unclosedBracketKeepsRest", "a,(b,c", false, {"a", "(b,c"}},
    {"strayCloseHoldsLaterSeparators", "a),b,c", false, {"a),b,c"}},
    {"strayCloseMadeGoodByAnOpen", "a),(b,c", false, {"a),(b", "c"}},
    {"empty", "", false, {}},
};

class SplitBrackets : public ::testing::TestWithParam<BracketCase> {};

TEST_P(SplitBrackets, CutsOnlyOutsideBrackets)
{
    Parts parts;
    SplitOutsideBrackets(parts, GetParam().text, ',', '(', ')', GetParam().trim);
    EXPECT_EQ(parts, GetParam().parts);
}

INSTANTIATE_TEST_SUITE_P(Parser, SplitBrackets, ::testing::ValuesIn(kBracketCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Parser, SplitKeyValuesReadsAnAnswerText)
{
    CKeyValueMap map;
    SplitKeyValues(map, "FUN=410501&&TBL_OUT=a,b;1#E2,x=y;&flag&FUN=410502&", '&', '=', true);
    EXPECT_EQ(map.GetHashTableSize(), 5u);  // sized for the four non-empty parts
    ASSERT_NE(map.Lookup("FUN"), nullptr);
    EXPECT_EQ(*map.Lookup("FUN"), "410502");             // a later key wins
    EXPECT_EQ(*map.Lookup("TBL_OUT"), "a,b;1#E2,x=y;");  // split at the first '=', escapes kept
    EXPECT_EQ(map.Lookup("flag"), nullptr);              // a part without '=' gives no key
    EXPECT_EQ(map.GetCount(), 2);
}

TEST(Parser, SplitKeyValuesSizesOnlyAnEmptyMap)
{
    CKeyValueMap map;
    map.SetAt("kept", "1");
    const unsigned buckets = map.GetHashTableSize();
    std::string text;
    // Thirty distinct keys, k0 to k29, join the one already present, which gives the count of 31.
    for (int i = 0; i < 30; ++i)
        text += "k" + std::to_string(i) + "=v&";
    SplitKeyValues(map, text, '&', '=', true);
    EXPECT_EQ(map.GetHashTableSize(), buckets);
    EXPECT_EQ(map.GetCount(), 31);

    // The same text in an empty map does set the table size, so the unchanged size above is due to
    // the entry already there.
    CKeyValueMap fresh;
    SplitKeyValues(fresh, text, '&', '=', true);
    EXPECT_EQ(fresh.GetHashTableSize(), 53u);
    EXPECT_EQ(*fresh.Lookup("k29"), "v");
}

TEST(Parser, SplitKeyValuesOnEmptyTextLeavesMapEmpty)
{
    CKeyValueMap map;
    SplitKeyValues(map, "", '&', '=', true);
    EXPECT_TRUE(map.IsEmpty());
}

}  // namespace
