#include "Platform/Widgets/WindowActivation.h"

#include "Platform/Widgets/CWidgetWnd.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(WindowActivation, BringsAMinimisedOrHiddenWindowBack)
{
    CWidgetWnd window;
    ASSERT_TRUE(window.CreateWidgetWindow(nullptr));
    window.ShowWindow(SW_MINIMIZE);
    plat::BringWindowToForeground(window.GetSafeHwnd());
    EXPECT_FALSE(window.GetWidget()->isMinimized());
    EXPECT_TRUE(window.IsWindowVisible());

    window.ShowWindow(SW_HIDE);
    plat::BringWindowToForeground(window.GetSafeHwnd());
    EXPECT_TRUE(window.IsWindowVisible());

    // A handle that is no window is left alone.
    plat::BringWindowToForeground(kNullHwnd);
}

TEST(WindowActivation, CentresATopLevelWindowOnAnother)
{
    CWidgetWnd anchor;
    ASSERT_TRUE(anchor.CreateWidgetWindow(nullptr));
    anchor.MoveWindow(100, 50, 800, 600);
    CWidgetWnd window;
    ASSERT_TRUE(window.CreateWidgetWindow(new QWidget(anchor.GetWidget(), Qt::Dialog)));
    window.MoveWindow(0, 0, 200, 100);

    plat::CenterWindow(window.GetSafeHwnd(), anchor.GetSafeHwnd());
    EXPECT_EQ(window.GetWidget()->frameGeometry().topLeft(), QPoint(400, 300));
    plat::CenterWindow(window.GetSafeHwnd(), kNullHwnd);
    EXPECT_EQ(window.GetWidget()->frameGeometry().topLeft(), QPoint(400, 300));
}

}  // namespace
