/*
 * Tests a price label on its own: the number a click reports, the conditions for reporting it, and
 * the painted pixels. PriceClickParam turns the shown text into the message parameter, or into
 * nullopt when the price is too large. The Label helper sends enter, leave and mouse events
 * straight to the widget and collects what its click handler receives, so no real pointer is
 * needed.
 */
#include "Business/Corvana/PricePanel/CMyStatic.h"

#include "Platform/Widgets/Fonts.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

TEST(PriceClickParam, IsTheFloatPriceTimesTenThousandPlusOneTruncated)
{
    EXPECT_EQ(PriceClickParam("10.00"), WPARAM{100001});
    EXPECT_EQ(PriceClickParam("10.05"), WPARAM{100501});
    // The float of 9.99 lies just below it; widened, × 10000 + 1 is 99900.998.
    EXPECT_EQ(PriceClickParam("9.99"), WPARAM{99900});
    // A field that shows "-" reports a price of 0.
    EXPECT_EQ(PriceClickParam("-"), WPARAM{1});
    // Scaled by ten thousand this would be 1e14, and it is refused instead of being cut to a wrong
    // price.
    EXPECT_EQ(PriceClickParam("1e10"), std::nullopt);
}

struct Label {
    CMyStatic label{nullptr, plat::SongFontPixels(12), 96};
    std::vector<std::pair<WPARAM, LPARAM>> clicks;

    Label()
    {
        label.resize(60, 12);
        // The handler captures this, so a Label has to stay in place and is used as a plain local.
        label.SetClickHandler([this](WPARAM w, LPARAM l) { clicks.emplace_back(w, l); });
    }
    void Enter()
    {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&label, &enter);
    }
    void Leave()
    {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&label, &leave);
    }
    void Press(QEvent::Type type)
    {
        QMouseEvent press(type, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&label, &press);
    }
    QImage Picture() { return label.grab().toImage(); }
};

TEST(MyStatic, ReportsClicksOnAHoveredClickablePrice)
{
    Label l;
    l.label.SetText("10.00", true, false, qRgb(255, 0, 0));
    l.Press(QEvent::MouseButtonPress);  // the mouse has not rested on it yet
    l.Enter();
    l.Press(QEvent::MouseButtonPress);
    l.Press(QEvent::MouseButtonDblClick);
    l.Leave();
    l.Press(QEvent::MouseButtonPress);
    // Only the two events between Enter and Leave count.
    EXPECT_EQ(l.clicks, (std::vector<std::pair<WPARAM, LPARAM>>{{100001, 0}, {100001, 1}}));
}

TEST(MyStatic, StaysSilentWhenNotClickableOrEmpty)
{
    Label l;
    l.Enter();
    l.label.SetText("10.00", false, true, qRgb(0, 0, 255));
    l.Press(QEvent::MouseButtonPress);
    // Made clickable again so that the missing text alone has to silence the double click.
    l.label.SetText("10.00", true, true, qRgb(0, 0, 255));
    l.label.Clear();
    l.Press(QEvent::MouseButtonDblClick);
    EXPECT_TRUE(l.clicks.empty());
    // Clearing keeps the other settings.
    EXPECT_TRUE(l.label.IsClickable());
    EXPECT_TRUE(l.label.IsRightAligned());
    EXPECT_EQ(l.label.Colour(), qRgb(0, 0, 255));
}

TEST(MyStatic, PaintsItsGroundAndTheHoverFrameOnlyWhenClickable)
{
    Label l;
    const QImage empty = l.Picture();
    // Two opposite corners and the middle of the 60 by 12 label.
    for (const QPoint p : {QPoint(0, 0), QPoint(30, 6), QPoint(59, 11)})
        EXPECT_EQ(empty.pixel(p), qRgb(235, 235, 235));

    l.Enter();
    EXPECT_EQ(l.Picture().pixel(0, 0), qRgb(235, 235, 235)) << "no frame without a text";
    l.label.SetText("9.99", false, false, qRgb(0, 128, 0));
    EXPECT_EQ(l.Picture().pixel(0, 0), qRgb(235, 235, 235)) << "no frame when not clickable";
    l.label.SetText("9.99", true, false, qRgb(0, 128, 0));
    const QImage framed = l.Picture();
    EXPECT_EQ(framed.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(framed.pixel(59, 11), qRgb(255, 0, 0));
    // Just inside the frame the ground has turned from grey to white.
    EXPECT_EQ(framed.pixel(58, 6), qRgb(255, 255, 255));
    // The text is drawn in the label's colour (smoothed edges aside).
    bool green = false;
    // Skips the frame pixels. Pure text colour has green 128 against red 0 and passes the margin
    // of 60, while white has equal parts and fails.
    for (int x = 1; x < framed.width() - 1; ++x)
        for (int y = 1; y < framed.height() - 1; ++y)
            green = green || (qGreen(framed.pixel(x, y)) > qRed(framed.pixel(x, y)) + 60);
    EXPECT_TRUE(green);
    l.Leave();
    EXPECT_EQ(l.Picture().pixel(0, 0), qRgb(235, 235, 235));
}

}  // namespace
