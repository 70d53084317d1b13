/*
 * Checks a button that steps through keyed states and tells its parent the new key together with
 * its own tag. A click takes effect once a 200 ms wait for a possible double click is over, so the
 * tests move a fake clock forward instead of sleeping. Window and button are set up first, and the
 * states are added by the tests that need them.
 */
#include "Common/Controls/CStaticBtn.h"

#include "Common/Messages/ControlMessages.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "support/FakeClockScope.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class StateButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.CreateWidgetWindow(nullptr));
        window.OnMessage(::WM_BTN_CHANGE, [this](WPARAM key, LPARAM tag) {
            changes.emplace_back(static_cast<int>(key), static_cast<int>(tag));
            return 0;
        });
        button = new CStaticBtn;
        button->SubclassDlgItem(1200, &window);
        button->resize(60, 20);
        button->SetTag(7);
        window.GetWidget()->show();
    }

    void SetTwoStates()
    {
        button->SetItems({{0, {"数量", 0, 0x0000FF, 0x808080}}, {1, {"金额", 0, 0x0000FF, 0x808080}}}, {});
    }
    void Click()
    {
        // The clock has to pass the wait here; otherwise the state would still be the old one when
        // the test reads it.
        QTest::mouseClick(button, Qt::LeftButton);
        clock.Advance(200);
    }
    // As a real double click arrives: press, release, press, double click, release.
    void DoubleClick()
    {
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
        QTest::mousePress(button, Qt::LeftButton);
        const QPointF at(10, 10);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(button, &dbl);
        QTest::mouseRelease(button, Qt::LeftButton);
        clock.Advance(200);
    }

    // Declared before the window, so the fake clock is in place when the window is made and is
    // still there when it goes.
    FakeClockScope clock;
    CWidgetWnd window;
    CStaticBtn* button = nullptr;
    std::vector<std::pair<int, int>> changes;
};

TEST_F(StateButton, ClicksCycleThroughTheStates)
{
    SetTwoStates();
    EXPECT_EQ(button->CurrentKey(), 0);
    Click();
    EXPECT_EQ(button->CurrentKey(), 1);
    Click();
    EXPECT_EQ(button->CurrentKey(), 0);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{1, 7}, {0, 7}}));
}

TEST_F(StateButton, AClickCountsOnlyOnceTheDoubleClickWaitIsOver)
{
    SetTwoStates();
    QTest::mouseClick(button, Qt::LeftButton);
    // One millisecond short of the wait the click is still pending; the 200th carries it out.
    clock.Advance(199);
    EXPECT_EQ(button->CurrentKey(), 0);
    clock.Advance(1);
    EXPECT_EQ(button->CurrentKey(), 1);
}

TEST_F(StateButton, ADoubleClickAdvancesOnce)
{
    SetTwoStates();
    DoubleClick();
    // With two states a second step would lead back to 0, so key 1 and the single notice together
    // show one step.
    EXPECT_EQ(button->CurrentKey(), 1);
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(StateButton, WithoutStatesClicksDoNothing)
{
    Click();
    DoubleClick();
    // Without states there is no current key at all, which differs from key 0.
    EXPECT_FALSE(button->CurrentKey().has_value());
    EXPECT_TRUE(changes.empty());
}

}  // namespace
