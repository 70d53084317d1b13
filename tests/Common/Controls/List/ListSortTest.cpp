/*
 * Checks how list rows are ordered by their cell texts. One part compares pairs of texts under
 * each sort type; the other sorts row numbers and looks at ties, direction, pinned rows and custom
 * comparison. The sort takes the current order and returns a new one, so its input order affects
 * the result wherever keys are equal.
 */
#include "Common/Controls/List/ListSort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CompareCase {
    const char* name;
    int sortType;
    const char* a;
    const char* b;
    int expected;
};

// Times compare as numbers once the colons are gone: 14：05：00 becomes 140500 and beats 95959, and
// a leading zero makes no difference. An integer stops at the first character that is not a digit,
// so " 12元" reads as 12.
const CompareCase kCompareCases[] = {
    {"integerReadsLeadingDigits", kSortInteger, " 12元", "9", 1},
    {"integerNegative", kSortInteger, "-5", "3", -1},
    {"integerNonNumberIsZero", kSortInteger, "abc", "0", 0},
    {"floatDecimals", kSortFloat, "10.25", "10.3", -1},
    {"floatExponent", kSortFloat, "1e3", "999.5", 1},
    {"timeColonsRemoved", kSortTime, "9:30:00", "10:00:00", -1},
    {"timeFullWidthColons", kSortTime, "14：05：00", "9:59:59", 1},
    {"timeAsNumbersNotText", kSortTime, "09:30:00", "9:30:00", 0},
    {"textByteOrderOfAscii", kSortText, "600000", "000001", 1},
    {"textGbkPinyinOrder", kSortText, "中国平安", "安徽合力", 1},  // 安 (B0B2) before 中 (D6D0)
    {"textAsciiBeforeChinese", kSortText, "Z股", "股", -1},        // GBK bytes: 'Z' < 0xB9
    {"unknownTypeIsText", 7, "b", "a", 1},
    {"customWithoutFunctionIsEqual", kSortCustom, "1", "2", 0},
};

class CompareTexts : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareTexts, FollowTheColumnsSortType)
{
    const CompareCase& c = GetParam();
    SListSortRequest request;
    request.sortType = c.sortType;
    EXPECT_EQ(CompareListTexts(request, c.a, c.b), c.expected);
    // Swapping the texts must flip the sign, because a comparison that disagrees with itself
    // cannot give a sort a consistent order.
    EXPECT_EQ(CompareListTexts(request, c.b, c.a), -c.expected);
}

INSTANTIATE_TEST_SUITE_P(ListSort, CompareTexts, ::testing::ValuesIn(kCompareCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty order stands for all rows as 0, 1, 2 and so on, so this helper cannot pass an empty
// order through to the sort. The string views point into texts, which outlives the call.
std::vector<int> Sort(const std::vector<std::string>& texts, const SListSortRequest& request,
                      std::vector<int> order = {})
{
    if (order.empty()) {
        for (int i = 0; i < static_cast<int>(texts.size()); ++i)
            order.push_back(i);
    }
    return SortListRows(
        order, [&](int row) { return std::string_view(texts[static_cast<std::size_t>(row)]); }, request);
}

TEST(SortListRows, EqualKeysKeepTheOrderTheRowsHadInBothDirections)
{
    const std::vector<std::string> texts = {"5", "3", "5", "9", "3"};
    SListSortRequest request;
    request.sortType = kSortInteger;
    EXPECT_EQ(Sort(texts, request), (std::vector<int>{1, 4, 0, 2, 3}));
    request.ascending = false;
    // Descending is not the ascending result reversed: the two 5s stay as rows 0, 2 and the two 3s
    // as rows 1, 4.
    EXPECT_EQ(Sort(texts, request), (std::vector<int>{3, 0, 2, 1, 4}));
    // The current order breaks ties, so an earlier sort by another column survives.
    EXPECT_EQ(Sort(texts, request, {4, 3, 2, 1, 0}), (std::vector<int>{3, 2, 0, 4, 1}));
}

TEST(SortListRows, AnOrderOfSomeRowsOrWithARepeatedRowSortsJustThoseEntries)
{
    const std::vector<std::string> texts = {"5", "3", "5", "9", "3", "1"};
    SListSortRequest request;
    request.sortType = kSortFloat;
    // Keys are read by row while ties follow the shown order.
    EXPECT_EQ(Sort(texts, request, {4, 2, 1, 0}), (std::vector<int>{4, 1, 2, 0}));
    // Row 5 is listed twice and stays listed twice; the result has as many entries as the order
    // passed in.
    EXPECT_EQ(Sort(texts, request, {5, 3, 5}), (std::vector<int>{5, 5, 3}));
    request.sortType = kSortText;
    EXPECT_EQ(Sort(texts, request, {3, 2, 3, 1}), (std::vector<int>{1, 2, 3, 3}));
}

TEST(SortListRows, TimeColumnsSortAsNumbers)
{
    const std::vector<std::string> texts = {"10:00:00", "9:30:00", "13：00：00", "9:25:00"};
    SListSortRequest request;
    request.sortType = kSortTime;
    // As numbers these are 92500, 93000, 100000 and 130000. Compared as text, "10:00:00" would
    // come before "9:25:00".
    EXPECT_EQ(Sort(texts, request), (std::vector<int>{3, 1, 0, 2}));
}

TEST(SortListRows, APrimaryKeyPutsTheLargerKeyFirstWhateverTheDirection)
{
    // Rows 1 and 3 are pinned (key 1): they lead in both directions, sorted among themselves.
    const std::vector<std::string> texts = {"4", "2", "1", "8", "6"};
    SListSortRequest request;
    request.sortType = kSortInteger;
    request.primaryKey = [](int row) { return row == 1 || row == 3 ? 1 : 0; };
    EXPECT_EQ(Sort(texts, request), (std::vector<int>{1, 3, 2, 0, 4}));
    request.ascending = false;
    // The direction turns only the order within each group: pinned 8, 2, then the others 6, 4, 1.
    EXPECT_EQ(Sort(texts, request), (std::vector<int>{3, 1, 4, 0, 2}));
}

TEST(SortListRows, InterestMarksReverseTheTextOrderAndCustomColumnsUseTheirFunction)
{
    const std::vector<std::string> texts = {"", "☆", "", "☆"};
    SListSortRequest request;
    request.sortType = kSortText;
    request.invertText = true;
    // Inverting puts the marked rows ahead of the empty ones while the sort is still ascending;
    // ties keep their row order.
    EXPECT_EQ(Sort(texts, request), (std::vector<int>{1, 3, 0, 2}));

    const std::vector<std::string> sizes = {"中", "小", "大"};
    // Starting from a fresh request drops invertText, which would otherwise carry over from the
    // sort above.
    request = {};
    request.sortType = kSortCustom;
    const std::vector<std::string> rank = {"小", "中", "大"};
    // The result is a difference of positions in rank, so it may be 2 or -2 and its sign carries
    // the order. A text missing from rank would count as position 3 and come last.
    request.compare = [&](const std::string& a, const std::string& b) {
        return static_cast<int>(std::find(rank.begin(), rank.end(), a) - std::find(rank.begin(), rank.end(), b));
    };
    EXPECT_EQ(Sort(sizes, request), (std::vector<int>{1, 0, 2}));
}

}  // namespace
