// The demo's verification picture: the trading-server peer draws the code's digits, upright,
// so a person trying the demo reads the code off the login dialog.
#include "peers/TradingServer/TradingPeerFixtures.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace peers::trading;

// The 5 × 7 cells of glyph i of the picture of code, as text rows of '#' and '.'.
std::vector<std::string> Glyph(const QImage& image, int i)
{
    std::vector<std::string> rows;
    for (int gy = 0; gy < 7; ++gy) {
        std::string row;
        for (int gx = 0; gx < 5; ++gx) {
            const QPoint at(kVerificationGlyphLeft + i * kVerificationGlyphAdvance + gx * kVerificationGlyphScale,
                            kVerificationGlyphTop + gy * kVerificationGlyphScale);
            row += qGray(image.pixel(at)) < 128 ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(DemoPeerPicture, ShowsTheDigitsOfTheCodeUpright)
{
    const Bytes bmp = VerificationPicture("7140");
    QImage image;
    ASSERT_TRUE(image.loadFromData(bmp.data(), static_cast<int>(bmp.size()), "BMP"));
    EXPECT_EQ(image.size(), QSize(kVerificationPictureWidth, kVerificationPictureHeight));
    EXPECT_EQ(Glyph(image, 0),
              (std::vector<std::string>{"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}));
    EXPECT_EQ(Glyph(image, 1),
              (std::vector<std::string>{"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}));
    EXPECT_EQ(Glyph(image, 3),
              (std::vector<std::string>{".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}));
    // Another code gives another picture.
    EXPECT_NE(VerificationPicture("7141"), bmp);
}

}  // namespace
