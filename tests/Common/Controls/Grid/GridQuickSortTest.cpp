/*
 * Runs GridQuickSort on raw arrays and checks the order of the keys as well as the callbacks made
 * on the way. Owner passes itself as the context pointer, so that the static callbacks can count
 * comparisons and repeat every reported swap on a parallel array. If a swap went unreported, keys
 * and tags would drift apart and InStep would fail. Other tests pin the switch from exchanging to
 * partitioning, the cost for equal keys, elements wider than an int and the plain comparison
 * functions.
 */
#include "Common/Controls/Grid/GridQuickSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace {

// The owner's view of a sort: the keys, a parallel array kept in step through the swap
// notifications, and how many comparisons were needed.
struct Owner {
    std::vector<int> keys;
    std::vector<int> tags;  // tags[i] starts as i: where each key came from
    int comparisons = 0;
    int swaps = 0;

    // The size comes from keys, not from k, which has been moved from by then. This relies on keys
    // being declared before tags, as members are initialised in order of declaration.
    explicit Owner(std::vector<int> k) : keys(std::move(k)), tags(keys.size())
    {
        std::iota(tags.begin(), tags.end(), 0);
    }
    void Sort()
    {
        // The unsorted keys are kept for InStep. Sort an Owner once only: a second call would
        // store sorted keys while the tags still point into the first order.
        const std::vector<int> before = keys;
        GridQuickSort(keys.data(), static_cast<int>(keys.size()), sizeof(int), &Owner::Compare, this, &Owner::Swapped);
        original = before;
    }
    static int Compare(const void* a, const void* b, void* context)
    {
        ++static_cast<Owner*>(context)->comparisons;
        return CompareInt32(a, b);
    }
    static void Swapped(int i, int j, void* context)
    {
        auto* owner = static_cast<Owner*>(context);
        ++owner->swaps;
        std::swap(owner->tags[static_cast<std::size_t>(i)], owner->tags[static_cast<std::size_t>(j)]);
    }
    // Every key sits beside the tag of the place it came from.
    [[nodiscard]] bool InStep() const
    {
        // tags[i] tells where key i started, so original at that place must hold the same value.
        // Equal keys may change places freely, as long as their tags go with them.
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (original[static_cast<std::size_t>(tags[i])] != keys[i])
                return false;
        return true;
    }
    std::vector<int> original;
};

struct SortCase {
    const char* name;
    std::vector<int> keys;
};

// Eight keys stay within the exchange sort, while the longer lists are partitioned.
const SortCase kSortCases[] = {
    {"eightByExchanges", {5, -3, 8, 8, 0, 7, -9, 1}},
    {"nineByPartition", {4, 9, -1, 3, 3, 12, 0, 7, 2}},
    {"alreadySorted", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    {"reversed", {30, 27, 24, 21, 18, 15, 12, 9, 6, 3, 0, -3, -6}},
    {"allEqual", std::vector<int>(40, 7)},
    {"manyDuplicates", {2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 0, 2, 1, 0, 2, 1, 0}},
};

class QuickSortKeys : public ::testing::TestWithParam<SortCase> {};

TEST_P(QuickSortKeys, SortAndTellEverySwap)
{
    Owner owner(GetParam().keys);
    owner.Sort();
    EXPECT_TRUE(std::is_sorted(owner.keys.begin(), owner.keys.end()));
    EXPECT_TRUE(std::is_permutation(owner.keys.begin(), owner.keys.end(), owner.original.begin()));
    EXPECT_TRUE(owner.InStep());
}

INSTANTIATE_TEST_SUITE_P(Grid, QuickSortKeys, ::testing::ValuesIn(kSortCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GridQuickSort, EightElementsAreExchangedInPlaceAndNineArePartitionedFirst)
{
    // The exchange sort compares every pair once: 28 comparisons for 8 elements. Nine elements
    // are partitioned first: their middle one (index 4) moves to the front as the pivot.
    struct Recorder {
        static int Compare(const void* a, const void* b, void*) { return CompareInt32(a, b); }
        static void Swapped(int i, int j, void* context)
        {
            static_cast<std::vector<std::pair<int, int>>*>(context)->emplace_back(i, j);
        }
    };
    Owner eight({8, 7, 6, 5, 4, 3, 2, 1});
    eight.Sort();
    EXPECT_EQ(eight.comparisons, 28);
    // The 1 at index 0 is the smallest and stays, so the first exchange is 9 against 2, at indexes
    // 1 and 2.
    std::vector<int> eightKeys = {1, 9, 2, 8, 3, 7, 4, 6};
    std::vector<std::pair<int, int>> swaps;
    GridQuickSort(eightKeys.data(), 8, sizeof(int), &Recorder::Compare, &swaps, &Recorder::Swapped);
    ASSERT_FALSE(swaps.empty());
    EXPECT_EQ(swaps.front(), std::make_pair(1, 2));  // exchanges start with the first unordered pair
    // The key 1 at index 4 is the smallest, but it is swapped to the front for its position, not
    // its value.
    std::vector<int> nineKeys = {9, 8, 7, 6, 1, 4, 3, 2, 5};
    swaps.clear();
    GridQuickSort(nineKeys.data(), 9, sizeof(int), &Recorder::Compare, &swaps, &Recorder::Swapped);
    ASSERT_FALSE(swaps.empty());
    EXPECT_EQ(swaps.front(), std::make_pair(0, 4));
    EXPECT_TRUE(std::is_sorted(nineKeys.begin(), nineKeys.end()));
}

TEST(GridQuickSort, EqualKeysSplitInTheMiddleRatherThanOneByOne)
{
    // With 4096 equal keys an even split needs about 12 levels of some 4096 comparisons, near
    // 50000, so the limit leaves room for overhead.
    Owner owner(std::vector<int>(4096, 1));
    owner.Sort();
    // Peeling one element per pass would take about 8 million comparisons.
    EXPECT_LT(owner.comparisons, 200000);
}

TEST(GridQuickSort, WideElementsMoveWhole)
{
    struct Wide {
        std::int32_t key;
        std::array<char, 296> payload;
    };
    static_assert(sizeof(Wide) == 300);
    std::vector<Wide> rows(20);
    for (int i = 0; i < 20; ++i) {
        // 7 and 20 share no factor, so the keys are 0 to 19, each once, in mixed order. The
        // payload letter is derived from the key, and its last byte shows whether all 300 bytes
        // moved.
        rows[static_cast<std::size_t>(i)].key = (i * 7) % 20;
        rows[static_cast<std::size_t>(i)].payload.fill(static_cast<char>('A' + (i * 7) % 20));
    }
    GridQuickSort(
        rows.data(), 20, sizeof(Wide), [](const void* a, const void* b, void*) { return CompareInt32(a, b); }, nullptr,
        nullptr);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].key, i);
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].payload.back(), static_cast<char>('A' + i));
    }
}

TEST(GridQuickSort, NothingHappensForFewerThanTwoElementsOrNoWidth)
{
    Owner one({3});
    one.Sort();
    EXPECT_EQ(one.comparisons, 0);
    std::vector<int> keys = {2, 1};
    // Compare would write through the null context, so this also depends on no comparison being
    // made when the width is 0.
    GridQuickSort(keys.data(), 2, 0, &Owner::Compare, nullptr, nullptr);
    EXPECT_EQ(keys, (std::vector<int>{2, 1}));
}

TEST(GridCompare, PlainValuesCompareByTheirOwnType)
{
    const std::int32_t i1 = -1;
    const std::int32_t i2 = 1;
    EXPECT_EQ(CompareInt32(&i1, &i2), -1);
    // The functions read raw memory, so the same four bytes are -1 for one and the largest value
    // for the other.
    EXPECT_EQ(CompareUInt32(&i1, &i2), 1);  // 0xFFFFFFFF unsigned
    EXPECT_EQ(CompareInt32(&i1, &i1), 0);
    const float f1 = 0.5F;
    const float f2 = -2.0F;
    EXPECT_EQ(CompareFloat(&f1, &f2), 1);
    const std::int64_t big = 0x100000000LL;     // high word 1, low word 0
    // The pair shows that the high word decides: comparing the low words alone would put this
    // value above big.
    const std::int64_t lowOnly = 0xFFFFFFFFLL;  // high word 0, low word all ones
    const std::int64_t negative = -1;           // high word -1
    EXPECT_EQ(CompareInt64(&lowOnly, &big), -1);
    EXPECT_EQ(CompareInt64(&negative, &lowOnly), -1);
    EXPECT_EQ(CompareUInt64(&negative, &lowOnly), 1);
    EXPECT_EQ(CompareUInt64(&big, &big), 0);
}

}  // namespace
