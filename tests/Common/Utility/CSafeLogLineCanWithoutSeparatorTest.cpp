/*
 * Checks the title line and the value line that are built together, one AddColumn call at a time.
 * Title and Value copy them out as strings, and whole lines are compared so that each blank
 * counts. The cases cover separators on and off, Chinese text, refused arguments and overflow.
 */
#include "Common/Utility/CSafeLogLineCanWithoutSeparator.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Title(const CSafeLogLineCanWithoutSeparator& line)
{
    return line.GetTitleLine().GetBuffer();
}

std::string Value(const CSafeLogLineCanWithoutSeparator& line)
{
    return line.GetValueLine().GetBuffer();
}

TEST(SafeLogLine, LaysOutColumnsWithSeparators)
{
    CSafeLogLineCanWithoutSeparator line(true);
    EXPECT_EQ(Title(line), "|");
    // The 2 becomes two blanks before the first bar. A column is then three blanks, the padded
    // text and " |", so "Code" at width 6 adds 3 + 6 + 2 = 11 characters.
    line.Reset(2);
    line.AddColumn("Code", 6, false, "600000");
    line.AddColumn("Name", 4, true, "ABCDEFG");  // a longer value does not widen the title
    line.AddColumn("Qty", 2, true, "5");         // a longer title widens the column
    EXPECT_EQ(Title(line), "  |     Code |   Name |   Qty |");
    EXPECT_EQ(Value(line), "  |   600000 |   ABCDEFG |   5   |");
}

TEST(SafeLogLine, LaysOutColumnsWithoutSeparators)
{
    CSafeLogLineCanWithoutSeparator line(false);
    line.AddColumn("Price", 8, false, "10.5");
    line.AddColumn("Side", 6, true, "B");
    EXPECT_EQ(Title(line), "      Price   Side  ");
    EXPECT_EQ(Value(line), "       10.5   B     ");
}

TEST(SafeLogLine, ChineseCharactersTakeTwoColumns)
{
    CSafeLogLineCanWithoutSeparator line(false);
    // Four characters fill eight of the ten columns. Two blanks of padding, the gap of three and
    // two more before the right-aligned title make the seven blanks in between.
    line.AddColumn("证券代码", 10, true, "600000");
    line.AddColumn("操作", 6, false, "买入");
    EXPECT_EQ(Title(line), "   证券代码       操作");
    EXPECT_EQ(Value(line), "   600000         买入");
}

TEST(SafeLogLine, RefusedColumnsChangeNothing)
{
    CSafeLogLineCanWithoutSeparator line(true);
    line.AddColumn("Code", -1, false, "1");
    line.AddColumn(nullptr, 4, false, "1");
    EXPECT_EQ(Title(line), "|");
    EXPECT_EQ(Value(line), "|");
    line.AddColumn("Code", 4, false, nullptr);  // no value: the value line only gets the gap
    EXPECT_EQ(Value(line), "|    |");
}

TEST(SafeLogLine, LinesAreCutAtTheirCapacity)
{
    CSafeLogLineCanWithoutSeparator line(true);
    // Each pass adds 3 + 8 + 2 = 13 characters, 521 with the first bar. That overflows the lines
    // only while kLineCapacity is at most 521.
    for (int i = 0; i < 40; ++i)
        line.AddColumn("Column", 8, false, "value");
    EXPECT_EQ(line.GetTitleLine().GetLength(), CSafeLogLineCanWithoutSeparator::kLineCapacity - 1);
    EXPECT_EQ(line.GetValueLine().GetLength(), CSafeLogLineCanWithoutSeparator::kLineCapacity - 1);
    line.Reset(0);
    EXPECT_EQ(Title(line), "|");
}

}  // namespace
