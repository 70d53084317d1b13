/*
 * Scrolls a label 400 high inside a form 100 high and reads the result from the helper's position,
 * its page size and the label's y, which is the position negated. The furthest position is display
 * minus page, here 400 - 100 = 300. Wheel turns, scroll commands and size changes lead to the same
 * position, so the tests mix them freely.
 */
#include "Common/Controls/CFormScrollHelper.h"

#include "Platform/Widgets/CWidgetWnd.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class ScrolledForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(form.CreateWidgetWindow(nullptr));
        form.GetWidget()->resize(200, 100);
        content = new QLabel("content", form.GetWidget());
        content->setGeometry(0, 0, 200, 400);
        helper.Attach(&form);
        // The wheel setting is static and not tied to this helper, so TearDown sets it again and
        // no test's value outlives it.
        CFormScrollHelper::SetWheelScrollLines(3);
    }
    void TearDown() override { CFormScrollHelper::SetWheelScrollLines(0); }

    CWidgetWnd form;
    QLabel* content = nullptr;
    CFormScrollHelper helper;
};

TEST_F(ScrolledForm, OneWheelNotchOfThreeLinesScrollsSixtyPixels)
{
    helper.SetDisplaySize(200, 400);
    // The width of 200 fits the window exactly, so there is no page sideways.
    EXPECT_EQ(helper.GetPageSize(), (std::pair<int, int>{0, 100}));
    EXPECT_TRUE(helper.OnMouseWheel(0, -120));
    EXPECT_EQ(helper.GetScrollPos(), (std::pair<int, int>{0, 60}));
    EXPECT_EQ(content->y(), -60);
    EXPECT_TRUE(helper.OnMouseWheel(0, 120));
    EXPECT_EQ(content->y(), 0);
}

TEST_F(ScrolledForm, CommandsStayWithinTheContent)
{
    helper.SetDisplaySize(200, 400);
    helper.OnVScroll(SB_PAGEDOWN, 0);
    EXPECT_EQ(helper.GetScrollPos().second, 100);
    helper.OnVScroll(SB_THUMBTRACK, 1000);  // past the end: limited to display - page
    EXPECT_EQ(helper.GetScrollPos().second, 300);
    EXPECT_EQ(content->y(), -300);
    // A line command moves 60 pixels, 300 to 240, as far as a wheel notch of three lines.
    helper.OnVScroll(SB_LINEUP, 0);
    EXPECT_EQ(helper.GetScrollPos().second, 240);
    helper.OnVScroll(99, 0);  // unknown code
    EXPECT_EQ(helper.GetScrollPos().second, 240);
    helper.OnHScroll(SB_LINERIGHT, 0);  // nothing to scroll sideways
    EXPECT_EQ(helper.GetScrollPos().first, 0);
}

TEST_F(ScrolledForm, ContentSmallerThanTheWindowRemovesTheBarsAndScrollsBack)
{
    helper.SetDisplaySize(200, 400);
    helper.OnVScroll(SB_PAGEDOWN, 0);
    ASSERT_EQ(content->y(), -100);
    helper.SetDisplaySize(200, 80);
    EXPECT_EQ(helper.GetPageSize(), (std::pair<int, int>{0, 0}));
    EXPECT_EQ(helper.GetScrollPos(), (std::pair<int, int>{0, 0}));
    EXPECT_EQ(content->y(), 0);
    EXPECT_FALSE(helper.OnMouseWheel(0, -120));  // empty vertical range
}

TEST_F(ScrolledForm, AWheelSettingOfMinusOneScrollsAPage)
{
    CFormScrollHelper::SetWheelScrollLines(-1);
    helper.SetDisplaySize(200, 400);
    helper.OnMouseWheel(0, -120);
    EXPECT_EQ(helper.GetScrollPos().second, 100);
}

TEST_F(ScrolledForm, AGrowingWindowRescalesThePosition)
{
    helper.SetDisplaySize(200, 400);
    helper.OnVScroll(SB_PAGEDOWN, 0);  // 100 of page 100
    form.GetWidget()->resize(200, 150);
    helper.OnSize(0, 200, 150);
    EXPECT_EQ(helper.GetPageSize().second, 150);
    // The new position stays within the new limit of 400 - 150 = 250.
    EXPECT_EQ(helper.GetScrollPos().second, 150);  // 100 * 150 / 100
    EXPECT_EQ(content->y(), -150);
}

}  // namespace
