#include "Common/Controls/SoftKeyBoardLayout.h"

#include "Platform/SecureRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

std::string CharacterKeys(const std::vector<char>& keys)
{
    return std::string(keys.begin(), keys.begin() + kSoftCharacterKeys);
}

TEST(SoftKeyShuffle, InsertsEachKeyWhereTheDrawSays)
{
    // Always the front: each digit and each letter goes before the others of its group.
    const std::vector<char> front = ShuffleSoftKeys([](std::uint32_t) { return 0u; });
    EXPECT_EQ(CharacterKeys(front), "9876543210zyxwvutsrqponmlkjihgfedcba");
    // Always the end of the group.
    const std::vector<char> back = ShuffleSoftKeys([](std::uint32_t bound) { return bound - 1; });
    EXPECT_EQ(CharacterKeys(back), "0123456789abcdefghijklmnopqrstuvwxyz");
    for (const auto& keys : {front, back})
        EXPECT_EQ(std::vector<char>(keys.begin() + kSoftCharacterKeys, keys.end()),
                  (std::vector<char>{kSoftKeyCaps, kSoftKeyBackspace, kSoftKeyClose, kSoftKeyEnter}));
}

TEST(SoftKeyShuffle, KeepsTheDigitsInTheFirstRowOverManyShufflesAndVariesTheOrder)
{
    std::set<std::string> orders;
    std::set<char> firstKeys;
    for (int round = 0; round < 500; ++round) {
        const std::vector<char> keys = ShuffleSoftKeys(plat::SecureRandomBelow);
        ASSERT_EQ(keys.size(), static_cast<std::size_t>(kSoftKeyCount));
        std::string digits(keys.begin(), keys.begin() + 10);
        std::string letters(keys.begin() + 10, keys.begin() + kSoftCharacterKeys);
        orders.insert(digits + letters);
        firstKeys.insert(digits[0]);
        std::sort(digits.begin(), digits.end());
        std::sort(letters.begin(), letters.end());
        ASSERT_EQ(digits, "0123456789") << "round " << round;
        ASSERT_EQ(letters, "abcdefghijklmnopqrstuvwxyz") << "round " << round;
    }
    // 36!-many orders: a repeat, or one digit always first, would mean the draws do not reach
    // the shuffle.
    EXPECT_EQ(orders.size(), 500u);
    EXPECT_EQ(firstKeys.size(), 10u);
}

struct LayoutCase {
    const char* name;
    int dpi;
    QSize window;
    int cell;  // column width and row height
    int key;
    QRect caps, backspace, close, enter, hint;
};

// The client area is the window less its one-pixel border.
const LayoutCase kLayouts[] = {
    {"dpi96",
     96,
     {302, 170},
     30,
     27,
     {1, 120, 86, 27},
     {180, 90, 88, 27},
     {90, 120, 87, 27},
     {180, 120, 117, 27},
     {0, 148, 300, 20}},
    {"dpi120",
     120,
     {377, 212},
     37,
     33,
     {1, 148, 107, 33},
     {222, 111, 109, 33},
     {111, 148, 108, 33},
     {222, 148, 145, 33},
     {0, 185, 375, 25}},
};

class SoftKeyLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SoftKeyLayout, PutsTheKeysOnTheGrid)
{
    const LayoutCase& c = GetParam();
    ASSERT_EQ(SoftKeyBoardWindowSize(c.dpi), c.window);
    const QSize client = c.window - QSize(2, 2);
    const std::vector<QRect> rects = LayOutSoftKeys(client, c.dpi);
    ASSERT_EQ(rects.size(), static_cast<std::size_t>(kSoftKeyCount));
    for (int i = 0; i < kSoftCharacterKeys; ++i)
        EXPECT_EQ(rects[static_cast<std::size_t>(i)], QRect(i % 10 * c.cell, i / 10 * c.cell, c.key, c.key)) << i;
    EXPECT_EQ(rects[36], c.caps);
    EXPECT_EQ(rects[37], c.backspace);
    EXPECT_EQ(rects[38], c.close);
    EXPECT_EQ(rects[39], c.enter);
    EXPECT_EQ(SoftKeyHintArea(client, c.dpi), c.hint);
    // No two keys overlap, and every key lies inside the client area above the hint line.
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_TRUE(QRect(QPoint(0, 0), client).contains(rects[i])) << i;
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(rects[i].intersects(rects[j])) << i << " and " << j;
    }
    // The cell at the end of row 3 stays free for the enter key's upper part.
    const QRect freeCell(9 * c.cell, 3 * c.cell, c.key, c.key);
    for (const QRect& r : rects)
        EXPECT_FALSE(r.intersects(freeCell));
}

INSTANTIATE_TEST_SUITE_P(Controls, SoftKeyLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoftKeyLayout, NeedsRoomForTheRows)
{
    EXPECT_TRUE(LayOutSoftKeys({9, 100}, 96).empty());
    EXPECT_TRUE(LayOutSoftKeys({300, 18}, 96).empty());
}

TEST(PasswordEditLayout, LeavesTheIconColumnAtTheRightEnd)
{
    const SPasswordEditLayout at96 = LayOutPasswordEdit({120, 20}, {16, 13}, 96);
    EXPECT_EQ(at96.edit, QRect(0, 0, 102, 20));
    EXPECT_EQ(at96.icon, QRect(102, 0, 18, 15));
    const SPasswordEditLayout at120 = LayOutPasswordEdit({150, 25}, {16, 13}, 120);
    EXPECT_EQ(at120.icon.size(), QSize(22, 18));
    EXPECT_EQ(at120.edit, QRect(0, 0, 128, 25));
    const SPasswordEditLayout empty = LayOutPasswordEdit({0, 0}, {16, 13}, 96);
    EXPECT_TRUE(empty.edit.isNull() && empty.icon.isNull());
}

TEST(SoftKeyPlace, StandsRightOfTheFieldOnItsBottomLine)
{
    EXPECT_EQ(SoftKeyBoardPlace(QRect(100, 400, 150, 22), 96), QRect(250, 252, 302, 170));
    EXPECT_EQ(SoftKeyBoardPlace(QRect(100, 400, 150, 22), 120), QRect(250, 210, 377, 212));
}

}  // namespace

namespace {

TEST(SoftKeyDigitsOnly, TenShuffledDigitsThenBackspaceCloseAndEnterInTwoRows)
{
    const std::vector<char> front = ShuffleSoftDigitKeys([](std::uint32_t) { return 0u; });
    EXPECT_EQ(std::string(front.begin(), front.begin() + 10), "9876543210");
    EXPECT_EQ(std::vector<char>(front.begin() + 10, front.end()),
              (std::vector<char>{kSoftKeyBackspace, kSoftKeyClose, kSoftKeyEnter}));
    ASSERT_EQ(front.size(), static_cast<std::size_t>(kSoftDigitKeyCount));
    for (const int dpi : {96, 120}) {
        SCOPED_TRACE(dpi);
        const QSize window = SoftKeyBoardWindowSize(dpi, true);
        EXPECT_EQ(window.width(), SoftKeyBoardWindowSize(dpi).width());
        EXPECT_LT(window.height(), SoftKeyBoardWindowSize(dpi).height());
        const QSize client = window - QSize(2, 2);
        const std::vector<QRect> rects = LayOutSoftDigitKeys(client, dpi);
        ASSERT_EQ(rects.size(), static_cast<std::size_t>(kSoftDigitKeyCount));
        const QRect hint = SoftKeyHintArea(client, dpi);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_TRUE(QRect(QPoint(0, 0), client).contains(rects[i])) << i;
            EXPECT_FALSE(rects[i].intersects(hint)) << i;
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(rects[i].intersects(rects[j])) << i << " " << j;
        }
        // The digits in one row, the function keys under them.
        EXPECT_EQ(rects[0].top(), rects[9].top());
        EXPECT_GT(rects[10].top(), rects[0].bottom());
    }
    EXPECT_TRUE(LayOutSoftDigitKeys({50, 10}, 96).empty());
}

}  // namespace
