/*
 * Follows a text-keyed map through its life: no bucket array before the first entry, overwriting
 * by equal text, a rehash with entries inside, and clearing with or without giving the memory
 * back. The bucket counts a caller can ask for come from HashTableSizeFor, which is checked by
 * value at the edges of its prime table.
 */
#include "Common/Request/CMapT.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using CNameMap = CMapT<std::string, std::string_view, int, int, FHaskKey<std::string_view>>;

struct SizeCase {
    const char* name;
    std::size_t entries;
    unsigned buckets;
};

// An exact prime is returned as it is, while one entry more moves to the next prime, as 5 gives 5
// and 6 gives 11. Past the largest prime the result stays at 100000007, so there can be fewer
// buckets than entries.
const SizeCase kSizeCases[] = {
    {"none", 0, 5},
    {"firstPrime", 5, 5},
    {"justAboveFirstPrime", 6, 11},
    {"twenty", 20, 23},
    {"exactMiddlePrime", 10007, 10007},
    {"aboveTwoMillion", 2000004, 3000017},
    {"lastPrime", 100000007, 100000007},
    {"beyondTable", 500000000, 100000007},
};

class HashTableSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(HashTableSize, IsFirstPrimeNotBelow)
{
    EXPECT_EQ(HashTableSizeFor(GetParam().entries), GetParam().buckets);
}

INSTANTIATE_TEST_SUITE_P(Map, HashTableSize, ::testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Lookup must cope with the missing bucket array and answer null.
TEST(Map, StartsWithoutBucketsAndSeventeenOfThem)
{
    CNameMap map(10);
    EXPECT_FALSE(map.HasHashTable());
    EXPECT_EQ(map.GetHashTableSize(), 17u);
    EXPECT_EQ(map.Lookup("a"), nullptr);
    EXPECT_EQ(map.GetCount(), 0);
}

TEST(Map, KeysAreComparedByTextAndLaterValuesOverwrite)
{
    CNameMap map(3);
    map.SetAt("stkcode", 1);
    map.SetAt("stkname", 2);
    const std::string sameText = "stkcode";  // another buffer with the same text
    map.SetAt(sameText, 7);
    ASSERT_NE(map.Lookup("stkcode"), nullptr);
    EXPECT_EQ(*map.Lookup("stkcode"), 7);
    EXPECT_EQ(*map.Lookup("stkname"), 2);
    EXPECT_EQ(map.Lookup("stk"), nullptr);
    EXPECT_EQ(map.GetCount(), 2);
}

TEST(Map, HoldsManyEntriesAcrossNodeBlocksAndRehashes)
{
    CNameMap map(4);
    for (int i = 0; i < 1000; ++i)
        map.SetAt("key" + std::to_string(i), i);
    // 1009 is the size chosen for 1000 entries. Each key is looked up again afterwards, since a
    // changed bucket count can move it to another bucket.
    map.InitHashTable(HashTableSizeFor(1000), true);  // entries carried into the new buckets
    EXPECT_EQ(map.GetHashTableSize(), 1009u);
    EXPECT_EQ(map.GetCount(), 1000);
    for (int i = 0; i < 1000; ++i) {
        const int* value = map.Lookup("key" + std::to_string(i));
        ASSERT_NE(value, nullptr) << i;
        EXPECT_EQ(*value, i);
    }
}

TEST(Map, RemoveAllKeepingTheTableReusesTheNodes)
{
    CNameMap map(10);
    for (int i = 0; i < 25; ++i)
        map.SetAt("k" + std::to_string(i), i);
    const std::size_t held = map.HeldBytes();

    map.RemoveAll(false);
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_TRUE(map.HasHashTable());
    EXPECT_EQ(map.Lookup("k3"), nullptr);
    // The same number of entries as before the clearing, because more of them could need memory
    // beyond what is held and the byte counts would no longer match.
    for (int i = 0; i < 25; ++i)
        map.SetAt("n" + std::to_string(i), i);
    EXPECT_EQ(map.HeldBytes(), held);  // refilled from the free list, no new block
    EXPECT_EQ(*map.Lookup("n24"), 24);

    // With true the buckets and nodes are given back too, so the held bytes fall to zero.
    map.RemoveAll(true);
    EXPECT_FALSE(map.HasHashTable());
    EXPECT_EQ(map.Lookup("n24"), nullptr);
    EXPECT_EQ(map.HeldBytes(), 0u);
}

}  // namespace
