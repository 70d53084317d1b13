// A record handed over by number is taken once, only as its own kind, and the oldest of those
// nobody takes are dropped at the limit.
#include "Platform/HandedRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The shared_ptr remembers how to destroy the string even after its type is erased to void.
std::shared_ptr<const void> Text(const char* text)
{
    return std::make_shared<const std::string>(text);
}

// The cast holds because every record in these tests comes from Text.
std::string TextOf(const std::shared_ptr<const void>& record)
{
    return record != nullptr ? *static_cast<const std::string*>(record.get()) : "(none)";
}

TEST(HandedRecord, IsTakenOnceAndOnlyAsItsOwnKind)
{
    const int number = plat::HandOverRecord("a", Text("one"));
    ASSERT_GT(number, 0);
    // The wrong kind asks first: its failed take must leave the record for the next line.
    EXPECT_EQ(TextOf(plat::TakeHandedRecord("b", number)), "(none)");
    EXPECT_EQ(TextOf(plat::TakeHandedRecord("a", number)), "one");
    EXPECT_EQ(TextOf(plat::TakeHandedRecord("a", number)), "(none)");
    // 0 is what a refused handover returns, so it must never name a record.
    EXPECT_EQ(TextOf(plat::TakeHandedRecord("a", 0)), "(none)");
    EXPECT_EQ(plat::HandOverRecord("a", nullptr), 0);
    EXPECT_EQ(plat::HandOverRecord(nullptr, Text("x")), 0);
}

TEST(HandedRecord, TheOldestUntakenGoAtTheLimit)
{
    std::vector<int> numbers;
    // The <= hands over one record more than the limit, so just the first is dropped and number 1
    // is still there.
    for (std::size_t i = 0; i <= plat::kHandedRecordLimit; ++i)
        numbers.push_back(plat::HandOverRecord("limit", Text(std::to_string(i).c_str())));
    EXPECT_EQ(TextOf(plat::TakeHandedRecord("limit", numbers.front())), "(none)");
    EXPECT_EQ(TextOf(plat::TakeHandedRecord("limit", numbers[1])), "1");
    EXPECT_EQ(TextOf(plat::TakeHandedRecord("limit", numbers.back())), std::to_string(plat::kHandedRecordLimit));
    // Takes what is left, so no records stay behind for later tests.
    for (std::size_t i = 2; i + 1 < numbers.size(); ++i)
        (void)plat::TakeHandedRecord("limit", numbers[i]);
}

}  // namespace
