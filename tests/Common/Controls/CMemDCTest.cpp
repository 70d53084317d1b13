/*
 * Checks drawing through a buffer that reaches its target in one copy, drawing directly when the
 * device is a PDF writer, and a grey gradient fill. The image tests end their painter before they
 * sample the target's pixels.
 */
#include "Common/Controls/CMemDC.h"

#include "Common/Controls/TradeDrawing.h"

#include <QBuffer>
#include <QImage>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {

TEST(MemDC, DrawsOffScreenAndCopiesOnceAtTheEnd)
{
    QImage target(40, 30, QImage::Format_RGB32);
    target.fill(Qt::black);
    QPainter painter(&target);
    painter.setBackground(Qt::white);
    {
        // The inner scope matters: the copy is made when this object is destroyed, and the
        // target's painter must still be active then. Drawing keeps the target's coordinates, so
        // (10, 10) is the corner of the clip.
        CMemDC memory(painter, QRect(10, 10, 20, 10));
        EXPECT_TRUE(memory.IsOffScreen());
        memory.Painter().fillRect(QRect(10, 10, 5, 5), Qt::red);
        EXPECT_EQ(target.pixelColor(12, 12), QColor(Qt::black));  // nothing reached the target yet
    }
    painter.end();
    EXPECT_EQ(target.pixelColor(12, 12), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(25, 15), QColor(Qt::white));  // the clip starts in the background colour
    EXPECT_EQ(target.pixelColor(5, 5), QColor(Qt::black));    // outside the clip nothing changed
}

TEST(MemDC, APrinterIsDrawnOnDirectly)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    QPainter painter(&writer);
    CMemDC memory(painter, QRect(0, 0, 100, 100));
    EXPECT_FALSE(memory.IsOffScreen());
    EXPECT_EQ(&memory.Painter(), &painter);
}

TEST(GradientBackground, RunsFromLightToDarkAndBack)
{
    QImage target(20, 130, QImage::Format_RGB32);
    QPainter painter(&target);
    PaintGradientBackground(painter, target.rect());
    painter.end();
    EXPECT_GE(target.pixelColor(5, 0).red(), 0xF8);
    EXPECT_LE(target.pixelColor(5, 30).red(), 0xE1);
    // Row 129 is the last of the 130.
    EXPECT_GE(target.pixelColor(5, 129).red(), 0xF8);
    EXPECT_EQ(target.pixelColor(5, 15).red(), target.pixelColor(5, 15).blue());  // grey
}

}  // namespace
