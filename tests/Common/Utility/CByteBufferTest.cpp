/*
 * Checks how CByteBuffer grows, keeps, wipes and releases its storage. A table feeds a series of
 * appends to one buffer and compares the capacity after each, since growth depends on what the
 * earlier appends left. The other tests write through the pointer that Append returns and read the
 * bytes back through GetData.
 */
#include "Common/Utility/CByteBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct GrowthCase {
    const char* name;
    int growBy;
    int byCapacity;
    // Runs in step with capacities: one index reads both, so the two lists need the same length.
    std::vector<unsigned> appends;
    std::vector<std::size_t> capacities;  // after each append
};

class Growth : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(Growth, FollowsTheTable)
{
    const GrowthCase& c = GetParam();
    CByteBuffer buffer(c.growBy, c.byCapacity);
    std::size_t length = 0;
    for (std::size_t i = 0; i < c.appends.size(); ++i) {
        ASSERT_NE(buffer.Append(c.appends[i], false), nullptr);
        length += c.appends[i];
        EXPECT_EQ(buffer.GetCapacity(), c.capacities[i]) << "after append " << i;
        EXPECT_EQ(buffer.GetLength(), length);
    }
}

// When an append does not fit, the new capacity is length + append + step. With step 10, {5, 100}
// gives 0 + 5 + 10 = 15, then 5 + 100 + 10 = 115, counted from the length and not from the old
// capacity. With byCapacity set, the larger of step and current capacity is added: 4000 + 1 + 4000
// = 8001.
const GrowthCase kGrowthCases[] = {
    {"zeroStepMeansThousand", 0, 0, {1, 1000, 1}, {1001, 1001, 2002}},
    {"negativeStepMeansThousand", -5, 0, {1}, {1001}},
    {"fixedStep", 10, 0, {5, 10, 1}, {15, 15, 26}},
    {"fixedStepIgnoresCapacity", 10, 0, {100, 10, 1}, {110, 110, 121}},
    {"byCapacityBelowStepUsesStep", 1000, 1, {10, 1000, 1}, {1010, 1010, 2021}},
    {"byCapacityDoublesFullBuffer", 1000, 1, {3000, 1000, 1}, {4000, 4000, 8001}},
    {"largeAppendOnTop", 10, 0, {5, 100}, {15, 115}},
};

INSTANTIATE_TEST_SUITE_P(ByteBuffer, Growth, ::testing::ValuesIn(kGrowthCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ByteBuffer, GrowingKeepsTheBytesAndZeroFillsOnRequest)
{
    CByteBuffer buffer(4, 0);
    std::memcpy(buffer.Append(5, false), "hello", 5);
    // The first append left a capacity of 5 + 4 = 9, so reaching 11 bytes forces a growth that has
    // to carry "hello" along.
    unsigned char* tail = buffer.Append(6, true);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tail), 6), std::string(6, '\0'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetData()), 5), "hello");
    EXPECT_EQ(tail, buffer.GetData() + 5);
}

TEST(ByteBuffer, ResetFreesAboveTheLimitAndWipesBelowIt)
{
    CByteBuffer buffer(10, 0);
    std::memset(buffer.Append(8, false), 0xAB, 8);  // capacity 18
    // The limit is inclusive: a capacity of 18 is kept at 18 and freed at 17 further down.
    buffer.Reset(18, true);
    EXPECT_EQ(buffer.GetLength(), 0u);
    EXPECT_EQ(buffer.GetCapacity(), 18u);
    EXPECT_EQ(buffer.GetData()[0], 0);
    EXPECT_EQ(buffer.GetData()[7], 0);

    std::memset(buffer.Append(8, false), 0xAB, 8);
    buffer.Reset(100, false);
    EXPECT_EQ(buffer.GetData()[0], 0xAB);  // kept, not wiped

    buffer.Reset(17, false);
    EXPECT_EQ(buffer.GetCapacity(), 0u);
    EXPECT_EQ(buffer.GetData(), nullptr);
    buffer.Reset(0, true);  // nothing held: only the length
    EXPECT_EQ(buffer.GetLength(), 0u);
}

TEST(ByteBuffer, FreeReleasesEverything)
{
    CByteBuffer buffer(0, 0);
    ASSERT_NE(buffer.Append(10, true), nullptr);
    buffer.Free();
    EXPECT_EQ(buffer.GetLength(), 0u);
    EXPECT_EQ(buffer.GetCapacity(), 0u);
    EXPECT_EQ(buffer.GetData(), nullptr);
}

}  // namespace
