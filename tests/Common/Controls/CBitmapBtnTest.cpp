/*
 * Checks a button that draws one image out of a vertical strip. The style number decides how many
 * images the strip holds and which of them serves each state, and the image height follows from
 * that count. The tests build strips of plain colours, put the button into a state and read single
 * pixels of its rendering, so the colour tells which image was drawn.
 */
#include "Common/Controls/CBitmapBtn.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

// A strip of 60-pixel-wide images, one colour each, stacked from the top.
QPixmap Strip(const std::vector<QColor>& colours, int imageHeight = 20)
{
    QImage image(60, imageHeight * static_cast<int>(colours.size()), QImage::Format_RGB32);
    QPainter painter(&image);
    for (std::size_t i = 0; i < colours.size(); ++i)
        painter.fillRect(0, static_cast<int>(i) * imageHeight, 60, imageHeight, colours[i]);
    // Painting has to end before the image is turned into a pixmap.
    painter.end();
    return QPixmap::fromImage(image);
}

const QColor kFirst(200, 0, 0);
const QColor kSecond(0, 0, 200);
const QColor kThird(0, 150, 0);
const QColor kFourth(150, 150, 0);

struct StyleCase {
    const char* name;
    int style;
    SBitmapBtnImages images;
};

// The five numbers are the image count, then the image index for the normal, focused, pressed and
// disabled state. A state without an image of its own falls back to 0, and an unknown style treats
// the strip as a single image.
const StyleCase kStyles[] = {
    {"fourImages", 0, {4, 0, 1, 2, 3}},       {"threeImages", 10, {3, 0, 1, 2, 0}},
    {"pressedBelow", 20, {2, 0, 0, 1, 0}},    {"disabledBelow", 30, {2, 0, 0, 0, 1}},
    {"focusAndPressed", 40, {2, 0, 1, 1, 0}}, {"unknownStyle", 5, {1, 0, 0, 0, 0}},
};

class BitmapButtonStyle : public ::testing::TestWithParam<StyleCase> {};

TEST_P(BitmapButtonStyle, MapsTheStatesToImages)
{
    EXPECT_EQ(CBitmapBtn::ImagesOfStyle(GetParam().style), GetParam().images);
}

INSTANTIATE_TEST_SUITE_P(Controls, BitmapButtonStyle, ::testing::ValuesIn(kStyles),
                         [](const auto& info) { return std::string(info.param.name); });

class BitmapButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(200, 100);
        // The window is the parent and deletes the button. The button is larger than a 60 × 20
        // image, so tests can also look beside the image.
        button = new CBitmapBtn(&window, 96);
        button->setGeometry(10, 10, 100, 50);
        window.show();
        window.activateWindow();
        // Focus needs an active window; the offscreen platform activates at once.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    [[nodiscard]] QColor At(int x, int y) const { return button->grab().toImage().pixelColor(x, y); }

    QWidget window;
    CBitmapBtn* button = nullptr;
};

TEST_F(BitmapButton, DrawsTheImageOfItsState)
{
    button->SetButtonBitmap(0, Strip({kFirst, kSecond, kThird, kFourth}), nullptr);
    // The strip is 80 high and style 0 has four images, which gives 20 each.
    EXPECT_EQ(button->ImageHeight(), 20);
    // The active window gave its only control the focus.
    button->clearFocus();
    EXPECT_EQ(At(30, 10), kFirst);
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    EXPECT_EQ(At(30, 10), kSecond);
    button->setDown(true);  // pressed wins over focused
    EXPECT_EQ(At(30, 10), kThird);
    button->setDown(false);
    button->clearFocus();
    button->setEnabled(false);
    EXPECT_EQ(At(30, 10), kFourth);
}

TEST_F(BitmapButton, TwoImagesShowTheLowerOneOnlyWhilePressed)
{
    button->SetButtonBitmap(20, Strip({kFirst, kSecond}), nullptr);
    button->setFocus();
    // The button has the focus here, but style 20 uses the first image for it.
    EXPECT_EQ(At(30, 10), kFirst);
    button->setDown(true);
    EXPECT_EQ(At(30, 10), kSecond);
    EXPECT_EQ(At(59, 19), kSecond);
    // Only the image's 60 × 20 is painted.
    EXPECT_NE(At(61, 10), kSecond);
    EXPECT_NE(At(30, 21), kSecond);
}

TEST_F(BitmapButton, AnUnknownStyleDrawsTheWholeStripInEveryState)
{
    button->SetButtonBitmap(5, Strip({kFirst, kSecond}), nullptr);
    EXPECT_EQ(button->ImageHeight(), 40);
    for (const bool down : {false, true}) {
        button->setDown(down);
        // With one image of height 40, row 5 lies in the first colour and row 35 in the second,
        // whether pressed or not.
        EXPECT_EQ(At(30, 5), kFirst);
        EXPECT_EQ(At(30, 35), kSecond);
    }
}

TEST_F(BitmapButton, ScalesTheImageWithTheDpiAndDrawsTheCaptionOnlyWithAFont)
{
    auto* scaled = new CBitmapBtn(&window, 120);
    scaled->setGeometry(0, 0, 100, 50);
    scaled->setText(QStringLiteral("确定"));
    scaled->SetButtonBitmap(20, Strip({kFirst, kSecond}), nullptr);
    // The scale is 120 / 96 = 1.25, so 60 × 20 becomes 75 × 25.
    EXPECT_EQ(scaled->ImageSize(), QSize(75, 25));
    const QImage plain = scaled->grab().toImage();
    EXPECT_EQ(plain.pixelColor(74, 24), kFirst);
    EXPECT_NE(plain.pixelColor(76, 10), kFirst);
    // A caption is set but no font was passed, so not one pixel may differ from the image.
    for (int x = 0; x < 75; ++x)
        for (int y = 0; y < 25; ++y)
            ASSERT_EQ(plain.pixelColor(x, y), kFirst) << x << "," << y;
    const QFont font("Sans", 9);
    scaled->SetButtonBitmap(20, Strip({kFirst, kSecond}), &font);
    const QImage captioned = scaled->grab().toImage();
    int ink = 0;
    for (int x = 0; x < 75; ++x)
        for (int y = 0; y < 25; ++y)
            ink += captioned.pixelColor(x, y) != kFirst ? 1 : 0;
    // The exact number of caption pixels depends on the installed font, so the test asks only for
    // a clear trace of it.
    EXPECT_GT(ink, 10);
}

}  // namespace
