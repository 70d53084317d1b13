#include "Common/Controls/DialogUnits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DialogUnits, MapByEdges)
{
    const SDialogBaseUnits base{7, 14};
    // x edges × 7 / 4, y edges × 14 / 8, each rounded.
    EXPECT_EQ(MapDialogRect(QRect(37, 123, 50, 19), base), QRect(65, 215, 87, 34));
    EXPECT_EQ(MapDialogRect(QRect(94, 123, 50, 19), base), QRect(165, 215, 87, 34));
    EXPECT_EQ(MapDialogSize(QSize(209, 142), base), QSize(366, 249));
    // Neighbours stay neighbours: where one rectangle ends the next begins.
    const QRect left = MapDialogRect(QRect(0, 0, 3, 3), base);
    const QRect right = MapDialogRect(QRect(3, 3, 3, 3), base);
    EXPECT_EQ(left.x() + left.width(), right.x());
    EXPECT_EQ(left.y() + left.height(), right.y());
}

// The Song base scaled from 96 dpi is 6 × 12 pixels times dpi / 96; rounding it to whole pixels
// before the units are mapped would move every control at 100 or 120 dpi.
struct SongCase {
    const char* name;
    int dpi;
    QRect units;
    QRect pixels;
};

const SongCase kSongCases[] = {
    {"at96", 96, QRect(7, 7, 213, 13), QRect(11, 11, 319, 19)},
    {"xBaseSevenAndAHalfAt120", 120, QRect(10, 0, 10, 8), QRect(19, 0, 19, 15)},
    {"yBaseTwelveAndAHalfAt100", 100, QRect(0, 16, 4, 16), QRect(0, 25, 6, 25)},
    {"wholeBaseAt144", 144, QRect(3, 5, 17, 8), QRect(7, 11, 38, 18)},
};

class SongDialogUnits : public ::testing::TestWithParam<SongCase> {};

TEST_P(SongDialogUnits, KeepTheBaseFraction)
{
    const SongCase& c = GetParam();
    EXPECT_EQ(MapDialogRect(c.units, SongDialogBaseUnits(c.dpi)), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(DialogUnits, SongDialogUnits, ::testing::ValuesIn(kSongCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
