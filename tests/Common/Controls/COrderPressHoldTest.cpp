#include "Common/Controls/COrderPressHold.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(OrderPressHold, HoldsFromThePressUntilTheOrdersEventAndLetsGoOfAPressThatSentNothing)
{
    QPushButton submit;
    COrderPressHold hold({&submit});
    {
        const COrderPressHold::CPress press = hold.Press();
        ASSERT_TRUE(press);
        EXPECT_FALSE(submit.isEnabled());
        // A second press (an Enter) during the first one's checks and waits is refused.
        EXPECT_FALSE(hold.Press());
    }
    EXPECT_TRUE(submit.isEnabled());
    EXPECT_FALSE(hold.Held());

    {
        const COrderPressHold::CPress press = hold.Press();
        press.Sent(5);
    }
    EXPECT_TRUE(hold.Held());
    EXPECT_FALSE(submit.isEnabled());
    EXPECT_FALSE(hold.Press());
    hold.TakeEvent(4);  // another request's answer
    EXPECT_TRUE(hold.Held());
    hold.TakeEvent(5);
    EXPECT_FALSE(hold.Held());
    EXPECT_TRUE(submit.isEnabled());
    EXPECT_TRUE(hold.Press());
}

// A batch's orders are followed by its window: their events hold on until it lets go.
TEST(OrderPressHold, SeveralOrdersAreHeldUntilTheWindowLetsGo)
{
    QPushButton submit;
    COrderPressHold hold({&submit});
    {
        const COrderPressHold::CPress press = hold.Press();
        hold.TakeEvent(3);  // the first order's answer inside the sends
        press.SentMany();
    }
    hold.TakeEvent(4);
    EXPECT_TRUE(hold.Held());
    EXPECT_FALSE(submit.isEnabled());
    EXPECT_FALSE(hold.Press());
    hold.Release();
    EXPECT_TRUE(submit.isEnabled());
    EXPECT_TRUE(hold.Press());
}

TEST(OrderPressHold, AnAnswerBeforeTheSendReturnedAndAWindowGoneDuringThePressAreSafe)
{
    QPushButton submit;
    COrderPressHold hold({&submit});
    {
        const COrderPressHold::CPress press = hold.Press();
        hold.TakeEvent(7);  // a counter that answered inside the send
        press.Sent(7);
    }
    EXPECT_FALSE(hold.Held());
    EXPECT_TRUE(submit.isEnabled());

    auto gone = std::make_unique<COrderPressHold>(std::initializer_list<QWidget*>{&submit});
    const COrderPressHold::CPress press = gone->Press();
    gone.reset();  // the window closed while its confirmation ran
    press.Sent(9);
    EXPECT_FALSE(submit.isEnabled());  // nothing touched the button after its window went
}

}  // namespace
