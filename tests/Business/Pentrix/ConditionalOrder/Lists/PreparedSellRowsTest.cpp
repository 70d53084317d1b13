/*
 * Checks the order in which sell_rows::SortByKeys puts the rows of the sell list. The fixture
 * tests sort real groups by the list's own SortKey and carry rows, selection and sort state from
 * one call to the next. The parameterised test hands keys straight to the sort through its context
 * pointer, two rows at a time, and the last test compares 300 rows with std::stable_sort. Rows are
 * pointers to groups that the test owns, so those groups must stay at their addresses while they
 * are sorted.
 */
#include "Business/Pentrix/ConditionalOrder/Lists/PreparedSellRows.h"

#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace prepared_sell;

// Sell groups by number, code, kind and extended fall-back restriction, sorted by their keys.
class SellRowSort : public ::testing::Test {
protected:
    // Adds a group to the storage and its pointer to the rows, so the order of the Make calls is
    // the order before sorting.
    const SPolicyGroup* Make(int no, const char* code = "600000", BYTE kind = 0, int extCount = 0, WORD mode = 0)
    {
        SPolicyGroup& group = groups.emplace_back(Group(1, no, 20261215, {SellItem(code)}));
        group.Set(policy_group_field::kGroupNo, no);
        group.Set(policy_group_field::kGroupKind, kind);
        STradeSignalItem& item = *group.Item(0);
        // This helper returns a value, so it cannot use the ASSERT macros, which leave a function
        // with a plain return.
        EXPECT_TRUE(item.SetCondCount(ESellCondition::ExtendedFallBack, extCount));
        item.Entry(ESellCondition::ExtendedFallBack, 0).Set(ext_fall_back_field::kTimeKind, mode);
        rows.push_back(&group);
        return &group;
    }
    std::vector<int> Numbers() const
    {
        std::vector<int> numbers;
        for (const SPolicyGroup* group : rows)
            numbers.push_back(group->Get(policy_group_field::kGroupNo));
        return numbers;
    }
    // The sort state outlives the call, so the calls within a test depend on their order: toggle
    // turns the direction when the column is already the sorted one, and without toggle that
    // column keeps its direction.
    bool Sort(int column, bool toggle)
    {
        return sell_rows::SortByKeys(rows, selected, sort, column, kColumnCount, toggle, SortKey, nullptr);
    }

    // A deque leaves its elements where they are when more are appended at the end; a growing
    // vector would move them and spoil the pointers in rows.
    std::deque<SPolicyGroup> groups;
    std::vector<const SPolicyGroup*> rows;
    std::vector<bool> selected;
    SGroupGridSort sort;
};

TEST_F(SellRowSort, CodesCompareWithoutCaseThenByNumber)
{
    Make(3, "abc");
    Make(1, "ABD");
    Make(2, "ABC");
    ASSERT_TRUE(Sort(kSecurityCol, false));  // another column starts descending
    // "abc" and "ABC" tie without case, so the number decides between them: descending gives ABD
    // (1), then 3 before 2.
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 3, 2}));
    ASSERT_TRUE(Sort(kSecurityCol, true));
    EXPECT_EQ(Numbers(), (std::vector<int>{2, 3, 1}));
    // Valid columns end at kColumnCount - 1, so this one is refused with false.
    EXPECT_FALSE(Sort(kColumnCount, true));
}

TEST_F(SellRowSort, SelectedRowsSortApartOnTop)
{
    for (int no : {5, 1, 4, 2, 3})
        Make(no);
    selected = {false, true, false, true, false};  // 1 and 2
    // Already sorted descending by this column, so the toggle below turns it to ascending.
    sort = {kGroupNoCol, false};
    ASSERT_TRUE(Sort(kGroupNoCol, true));  // now ascending
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5}));
    // The flags travel with their rows: groups 1 and 2 were flagged at positions 1 and 3 and now
    // hold positions 0 and 1.
    EXPECT_EQ(selected, (std::vector<bool>{true, true, false, false, false}));
    selected = {false, false, false, true, true};  // 4 and 5
    ASSERT_TRUE(Sort(kGroupNoCol, true));          // descending
    EXPECT_EQ(Numbers(), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(selected, (std::vector<bool>{true, true, false, false, false}));
}

TEST_F(SellRowSort, StockGroupsComeBeforeReverseReposInEitherDirection)
{
    // Group 1 is the reverse repo, by its kind. Group 2 has one extended fall-back entry and group
    // 3 has none, so 2 and 3 swap when the direction turns while 1 stays last.
    Make(1, "204001", 1);
    Make(2, "600000", 0, 1, 2);
    Make(3, "600000", 0, 0);
    ASSERT_TRUE(Sort(kExtFallbackCol, false));
    EXPECT_EQ(Numbers(), (std::vector<int>{2, 3, 1}));
    ASSERT_TRUE(Sort(kExtFallbackCol, true));
    EXPECT_EQ(Numbers(), (std::vector<int>{3, 2, 1}));
}

TEST_F(SellRowSort, RowsOfEqualKeysKeepTheirOrderInEitherDirection)
{
    const SPolicyGroup* a = Make(7);
    const SPolicyGroup* b = Make(2);
    const SPolicyGroup* c = Make(7);
    const SPolicyGroup* d = Make(7);
    sort = {kGroupNoCol, false};
    ASSERT_TRUE(Sort(kGroupNoCol, false));  // a reload keeps the sort descending
    // Pointers are compared because three groups share the number 7. Sorting ascending and then
    // reversing the list would give d, c, a, b and lose the order of the equal rows.
    EXPECT_EQ(rows, (std::vector<const SPolicyGroup*>{a, c, d, b}));
    rows = {d, b, a, c};
    ASSERT_TRUE(Sort(kGroupNoCol, true));  // ascending
    EXPECT_EQ(rows, (std::vector<const SPolicyGroup*>{b, d, a, c}));
}

// Two rows whose keys are given straight to the sort, in either direction and either first.
struct KeyCase {
    const char* name;
    sell_rows::SKeyParts a, b;
    // Negative puts a first, positive puts b first, and 0 means equal keys, where the row that
    // came first stays first.
    int order;  // a against b, ascending
};

// GoogleTest finds this overload by argument type and prints the case's name in failures instead
// of the bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

// Reaches GivenKey through the sort's untyped context pointer; first tells which of the two rows
// owns key a.
struct SGivenKeys {
    const SPolicyGroup* first;
    sell_rows::SSortKey a, b;
};

// Tells the rows apart by address, since both groups are default-made and alike in content.
sell_rows::SSortKey GivenKey(const SPolicyGroup& group, int, const void* context)
{
    const auto& keys = *static_cast<const SGivenKeys*>(context);
    return &group == keys.first ? keys.a : keys.b;
}

class SellRowKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SellRowKeyTable, SortsPartByPartAndKeepsEqualRowsInTheirOrder)
{
    const std::array<SPolicyGroup, 2> groups{};
    // Both keys have rank 0, leaving the decision to the parts.
    const SGivenKeys keys{&groups[0], {0, GetParam().a}, {0, GetParam().b}};
    for (const bool ascending : {true, false}) {
        for (const bool aFirst : {true, false}) {
            std::vector<const SPolicyGroup*> rows{&groups[aFirst ? 0 : 1], &groups[aFirst ? 1 : 0]};
            std::vector<bool> selected;
            SGroupGridSort sort{0, ascending};
            // With toggle false on the column already sorted, the direction set just above is
            // kept.
            ASSERT_TRUE(sell_rows::SortByKeys(rows, selected, sort, 0, 1, false, GivenKey, &keys));
            // Descending negates the expected order. For the case "numbers", -1 becomes 1, so b
            // leads whichever row came first; an order of 0 stays 0 and the starting order
            // decides.
            const int order = ascending ? GetParam().order : -GetParam().order;
            const bool aLeads = order < 0 || (order == 0 && aFirst);
            EXPECT_EQ(rows[0], &groups[aLeads ? 0 : 1])
                << (ascending ? "ascending" : "descending") << (aFirst ? ", a first" : ", b first");
        }
    }
}

using sell_rows::Number;
using sell_rows::Text;

// The cases aim at shortcuts a fast comparison might take. In "bounds" the difference of the two
// numbers does not fit in 64 bits, and in "longFirstTextThenSecond" 19 equal characters must be
// passed before the second text decides. In "textWithoutCaseThenNumber" the texts tie and 5
// against 4 puts a last.
INSTANTIATE_TEST_SUITE_P(
    SellRowSort, SellRowKeyTable,
    ::testing::Values(
        KeyCase{"numbers", {Number(1), Number(2)}, {Number(1), Number(3)}, -1},
        KeyCase{"negativeAndLarge", {Number(-5)}, {Number(std::int64_t{1} << 40)}, -1},
        KeyCase{"bounds",
                {Number(std::numeric_limits<std::int64_t>::min())},
                {Number(std::numeric_limits<std::int64_t>::max())},
                -1},
        KeyCase{"textWithoutCaseThenNumber", {Text("abc"), Number(5)}, {Text("ABC"), Number(4)}, 1},
        KeyCase{"secondTextDecides", {Text("a"), Text("b"), Number(1)}, {Text("a"), Text("c"), Number(0)}, -1},
        KeyCase{"longFirstTextThenSecond",
                {Text("0123456789abcdefXYZ"), Text("b")},
                {Text("0123456789abcdefXYZ"), Text("a")},
                1},
        KeyCase{"textsOfOtherLengthsAfterANumber",
                {Number(1), Text("xy"), Text("a")},
                {Number(1), Text("x"), Text("b")},
                1},
        KeyCase{"prefixFirst", {Text("AB")}, {Text("ABC")}, -1},
        KeyCase{"emptyTextsThenText", {Text(""), Text("x")}, {Text(""), Text("y")}, -1},
        KeyCase{"equal", {Number(3), Text("q"), Number(4)}, {Number(3), Text("Q"), Number(4)}, 0},
        // Shapes no key maker gives, still in one consistent order.
        KeyCase{"numberAgainstText", {Number(5)}, {Text("")}, 1},
        KeyCase{"fewerPartsFirst", {Number(1)}, {Number(1), Number(2)}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Many rows of a few distinct keys, of both ranks: the sort orders them as their keys do, rank
// first in both directions, and rows of equal keys keep their order. Small spreads (the sort packs
// each row into one number) and a part spread over every bit (it compares the rows part by part)
// must agree.
TEST(SellRowManyKeys, SortLikeAStableSortOfTheirKeys)
{
    // Ties are certain: the small spread allows at most 2 x 3 x 4 x 5 = 120 different keys, and
    // the wide part at most doubles that to 240, still fewer than the rows.
    constexpr int kRows = 300;
    struct SRowKey {
        int rank;
        std::array<std::int64_t, 3> parts;
    };
    for (const bool wideSpread : {false, true}) {
        std::vector<SPolicyGroup> groups(kRows);
        std::vector<SRowKey> given;
        // A fixed seed gives the same keys on every run, so a failure can be repeated.
        std::uint32_t seed = 7;
        const auto next = [&seed](std::uint32_t range) {
            seed = seed * 1'103'515'245u + 12'345u;
            // The signed 64-bit result matters: next(3) - 1 has to be able to give -1.
            return static_cast<std::int64_t>(seed >> 16) % range;
        };
        for (int i = 0; i < kRows; ++i) {
            // Every seventh row gets the lowest 64-bit value. Adding it to next(4) * 1000 cannot
            // overflow, because that term is never negative.
            const std::int64_t wide = wideSpread && i % 7 == 0 ? std::numeric_limits<std::int64_t>::min() : 0;
            given.push_back({static_cast<int>(next(2)), {next(3) - 1, next(4) * 1000 + wide, next(5)}});
        }
        // Captures nothing, so it can stand where a plain function such as GivenKey does; the keys
        // come in through context.
        const auto keyOf = [](const SPolicyGroup& group, int, const void* context) {
            const auto& table =
                *static_cast<const std::pair<const std::vector<SPolicyGroup>*, std::vector<SRowKey>>*>(context);
            // The distance from the start of the vector is the row's index, which holds because
            // groups is never resized after it is made.
            const SRowKey& key = table.second[static_cast<std::size_t>(&group - table.first->data())];
            return sell_rows::SSortKey{
                key.rank,
                {sell_rows::Number(key.parts[0]), sell_rows::Number(key.parts[1]), sell_rows::Number(key.parts[2])}};
        };
        const std::pair<const std::vector<SPolicyGroup>*, std::vector<SRowKey>> context{&groups, given};
        for (const bool ascending : {true, false}) {
            std::vector<const SPolicyGroup*> rows;
            std::vector<int> expected;
            for (int i = 0; i < kRows; ++i) {
                rows.push_back(&groups[static_cast<std::size_t>(i)]);
                expected.push_back(i);
            }
            std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                const SRowKey& ka = given[static_cast<std::size_t>(a)];
                const SRowKey& kb = given[static_cast<std::size_t>(b)];
                // Rank ignores the direction. The parts swap sides for descending instead of the
                // result being reversed, so equal rows keep their order in the expected list too.
                if (ka.rank != kb.rank)
                    return ka.rank < kb.rank;
                return ascending ? ka.parts < kb.parts : kb.parts < ka.parts;
            });
            std::vector<bool> selected;
            SGroupGridSort sort{0, ascending};
            ASSERT_TRUE(sell_rows::SortByKeys(rows, selected, sort, 0, 1, false, keyOf, &context));
            std::vector<int> sorted;
            for (const SPolicyGroup* group : rows)
                sorted.push_back(static_cast<int>(group - groups.data()));
            EXPECT_EQ(sorted, expected) << (wideSpread ? "wide spread, " : "")
                                        << (ascending ? "ascending" : "descending");
        }
    }
}

}  // namespace
