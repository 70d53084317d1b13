/*
 * Checks a button that paints one bitmap per state, by grabbing the widget and reading single
 * pixels. The bitmaps have plain, different colours, so one pixel near the corner tells which was
 * chosen, and the size follows from the bitmap through SizeToBitmap.
 */
#include "Common/Controls/List/CImgButton.h"

#include "support/DpiHostScope.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QPixmap Filled(QSize size, Qt::GlobalColor color)
{
    QPixmap pixmap(size);
    pixmap.fill(color);
    return pixmap;
}

TEST(ImgButton, AtHigherDpiTheButtonGrowsAndItsBitmapIsScaledOnceMore)
{
    DpiHostScope host(120);
    CImgButton button;
    button.SetBitmaps(Filled(QSize(40, 20), Qt::blue), {}, {}, {});
    button.SizeToBitmap();
    EXPECT_EQ(button.size(), QSize(50, 25));
    // The rectangle passed in is already scaled to 50 x 25 and is scaled again: 62.5 and 31.25 are
    // cut to 62 and 31.
    EXPECT_EQ(CImgButton::BitmapPaintRect(button.rect(), 120), QRect(0, 0, 62, 31));
}

TEST(ImgButton, PaintsTheBitmapOfItsStateWithTheCaptionOverIt)
{
    CImgButton button;
    button.SetBitmaps(Filled(QSize(60, 24), Qt::blue), Filled(QSize(60, 24), Qt::red), {},
                      Filled(QSize(60, 24), Qt::gray));
    button.SizeToBitmap();
    button.setText("&OK");
    button.SetTextColor(RgbRef(255, 255, 255));
    EXPECT_EQ(button.grab().toImage().pixelColor(2, 2), QColor(Qt::blue));
    button.setDown(true);
    EXPECT_EQ(button.grab().toImage().pixelColor(2, 2), QColor(Qt::red));
    button.setDown(false);
    button.setEnabled(false);
    EXPECT_EQ(button.grab().toImage().pixelColor(2, 2), QColor(Qt::gray));
    button.setEnabled(true);
    // Somewhere in the middle the white caption covers the blue.
    const QImage image = button.grab().toImage();
    // Blue has no red part, so a high red value can only come from the caption. A whole stretch is
    // searched because the glyphs leave gaps.
    bool caption = false;
    for (int x = 20; x < 40; ++x)
        caption = caption || image.pixelColor(x, 12).red() > 128;
    EXPECT_TRUE(caption);
}

}  // namespace
