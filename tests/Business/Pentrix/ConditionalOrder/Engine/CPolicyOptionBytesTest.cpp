/*
 * Checks a byte container that keeps short contents inline and longer ones on the heap against
 * std::vector<BYTE> as the model. One test drives both through the same list of steps and compares
 * them after each, so the size crosses the inline room several times in both directions. The other
 * repeats copying, moving and assigning for sizes on both sides of that room and changes one side
 * to see that the other stays as it was.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyOptionBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kInline = CPolicyOptionBytes::kInlineBytes;

// The cast wraps modulo 256, so a long run starts over instead of failing: Counting(3, 255) gives
// 255, 0, 1.
std::vector<BYTE> Counting(std::size_t count, BYTE first)
{
    std::vector<BYTE> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<BYTE>(first + i);
    return bytes;
}

bool Holds(const CPolicyOptionBytes& bytes, const std::vector<BYTE>& expected)
{
    // Unequal lengths compare as unequal, so a container holding just the beginning of the
    // expected bytes does not pass.
    return std::ranges::equal(std::span<const BYTE>(bytes), expected);
}

// Each step done to the bytes and to a byte vector alike, across the inline room and back.
TEST(PolicyOptionBytes, ChangesGiveTheBytesAVectorWouldHold)
{
    struct SStep {
        const char* name;
        std::function<void(CPolicyOptionBytes&)> bytes;
        std::function<void(std::vector<BYTE>&)> vector;
    };
    const std::vector<BYTE> fill = Counting(kInline, 1);
    const std::vector<BYTE> more = Counting(40, 100);
    // Each step starts from the result of the one before, so their order matters. The sizes run
    // 10, kInline, kInline + 1, + 41, + 40, then 3, 20, 0, 3 * kInline, kInline and kInline + 40.
    // Growing from 3 to 20 must give zeros where other values stood before the cut.
    const SStep steps[] = {
        {"assignedShort", [&](auto& b) { b.assign(fill.begin(), fill.begin() + 10); },
         [&](auto& v) { v.assign(fill.begin(), fill.begin() + 10); }},
        {"filledToTheInlineRoom", [](auto& b) { b.resize(kInline, 7); }, [](auto& v) { v.resize(kInline, 7); }},
        {"oneMorePushed", [](auto& b) { b.push_back(9); }, [](auto& v) { v.push_back(9); }},
        {"insertedInTheMiddle", [&](auto& b) { b.insert(b.begin() + 5, more.begin(), more.end()); },
         [&](auto& v) { v.insert(v.begin() + 5, more.begin(), more.end()); }},
        {"popped", [](auto& b) { b.pop_back(); }, [](auto& v) { v.pop_back(); }},
        {"cutShort", [](auto& b) { b.resize(3); }, [](auto& v) { v.resize(3); }},
        {"grownWithZeros", [](auto& b) { b.resize(20); }, [](auto& v) { v.resize(20); }},
        {"cleared", [](auto& b) { b.clear(); }, [](auto& v) { v.clear(); }},
        {"filledWithOneValue", [](auto& b) { b.assign(3 * kInline, 0x5a); },
         [](auto& v) { v.assign(3 * kInline, 0x5a); }},
        {"assignedFromAVector", [&](auto& b) { b = fill; }, [&](auto& v) { v = fill; }},
        {"appendedAtTheEnd", [&](auto& b) { b.insert(b.end(), more.begin(), more.end()); },
         [&](auto& v) { v.insert(v.end(), more.begin(), more.end()); }},
    };
    CPolicyOptionBytes bytes;
    std::vector<BYTE> vector;
    for (const auto& step : steps) {
        step.bytes(bytes);
        step.vector(vector);
        EXPECT_TRUE(Holds(bytes, vector)) << step.name;
        EXPECT_EQ(bytes.empty(), vector.empty()) << step.name;
    }
}

// A copy or a move of inline or heap bytes holds them on its own: changing one never changes
// the other, a moved-from value is empty and usable again.
TEST(PolicyOptionBytes, CopiesAndMovesHoldTheirOwnBytes)
{
    // Empty, partly filled, exactly full, one byte too many for the inline room, and far beyond
    // it.
    for (const std::size_t size : {std::size_t{0}, std::size_t{10}, kInline, kInline + 1, 4 * kInline}) {
        const std::vector<BYTE> expected = Counting(size, 3);
        CPolicyOptionBytes original;
        original = expected;

        CPolicyOptionBytes copy(original);
        // At size kInline this push takes the copy past the inline room while the original still
        // just fits.
        copy.push_back(1);
        EXPECT_TRUE(Holds(original, expected)) << size;
        CPolicyOptionBytes assigned;
        assigned.assign(5 * kInline, 0);  // on the heap before
        assigned = original;
        EXPECT_EQ(assigned, original) << size;

        CPolicyOptionBytes moved(std::move(original));
        EXPECT_TRUE(Holds(moved, expected)) << size;
        EXPECT_TRUE(original.empty()) << size;
        original.assign(expected.begin(), expected.end());
        EXPECT_TRUE(Holds(original, expected)) << size;

        CPolicyOptionBytes target;
        target.assign(2 * kInline, 1);
        // The target already holds 2 * kInline bytes, which the move has to replace completely,
        // also when the incoming value is empty.
        target = std::move(moved);
        EXPECT_TRUE(Holds(target, expected)) << size;
        target.push_back(2);
        // The original was refilled after its own bytes had moved on, so the push into the target
        // must not reach it.
        EXPECT_TRUE(Holds(original, expected)) << size;
        EXPECT_NE(target, original) << size;
    }
}

}  // namespace
