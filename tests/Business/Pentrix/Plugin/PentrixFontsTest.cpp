/*
 * Builds the font set for three screen resolutions and compares five of its fonts with a table of
 * expected values. A single parameterised test runs once per table row; it finds a font by using
 * its enum value as an index into the returned set, so the enum order and the order of the set
 * must agree.
 */
#include "Business/Pentrix/Shared/PentrixFonts.h"

#include <gtest/gtest.h>

namespace {

struct DpiCase {
    const char* name;
    int dpi;
    // Heights are pixels, scaled as points × dpi / 96: 12 × 144 / 96 = 18.
    int smallHeight;  // the 12-point fonts
    int largeHeight;  // the 14-point fonts
};

// Of the six heights, only 14 at 120 dpi leaves a fraction, so that row alone tells cutting (17)
// from rounding (18).
const DpiCase kDpiCases[] = {
    {"dpi96", 96, 12, 14},
    {"dpi120", 120, 15, 17},  // 14 × 120 / 96 = 17.5, cut
    {"dpi144", 144, 18, 21},
};

class PentrixFonts : public ::testing::TestWithParam<DpiCase> {};

TEST_P(PentrixFonts, ScaleWithTheScreen)
{
    const DpiCase& c = GetParam();
    const auto fonts = MakePentrixFonts(c.dpi);
    struct Expected {
        EPentrixFont font;
        int height;
        QFont::Weight weight;
        bool underline;
    };
    const Expected expected[] = {
        {EPentrixFont::Normal, c.smallHeight, QFont::Normal, false},
        {EPentrixFont::Bold, c.smallHeight, QFont::Bold, false},
        {EPentrixFont::Underlined, c.smallHeight, QFont::Normal, true},
        {EPentrixFont::LargeMedium, c.largeHeight, QFont::Medium, false},
        {EPentrixFont::LargeBold, c.largeHeight, QFont::Bold, false},
    };
    for (const Expected& e : expected) {
        const QFont& font = fonts[static_cast<std::size_t>(e.font)];
        // The expectations below share their lines across five fonts; the traced enum number tells
        // which one failed.
        SCOPED_TRACE(static_cast<int>(e.font));
        EXPECT_EQ(font.family(), QString::fromUtf8("宋体"));
        EXPECT_EQ(font.pixelSize(), e.height);
        EXPECT_EQ(font.weight(), e.weight);
        EXPECT_EQ(font.underline(), e.underline);
    }
    // Only the large medium font keeps the default quality and family hint.
    EXPECT_EQ(fonts[static_cast<std::size_t>(EPentrixFont::LargeMedium)].styleStrategy(), QFont::PreferDefault);
    EXPECT_EQ(fonts[static_cast<std::size_t>(EPentrixFont::LargeBold)].styleStrategy(), QFont::PreferQuality);
    EXPECT_EQ(fonts[static_cast<std::size_t>(EPentrixFont::Normal)].styleHint(), QFont::SansSerif);
}

INSTANTIATE_TEST_SUITE_P(Pentrix, PentrixFonts, ::testing::ValuesIn(kDpiCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
