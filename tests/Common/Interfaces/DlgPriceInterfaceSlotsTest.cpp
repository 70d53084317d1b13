#include "Common/Interfaces/IDlgPriceInterface.h"

#include "support/VirtualSlot.h"

#include <gtest/gtest.h>

namespace {

using P = IDlgPriceInterface;

TEST(PriceInterfaceSlots, AllFourteenKeepTheirPositions)
{
    EXPECT_EQ(VirtualSlot(&P::QueryInterface), 0);
    EXPECT_EQ(VirtualSlot(&P::Close), 1);
    EXPECT_EQ(VirtualSlot(&P::GetHwnd), 2);
    EXPECT_EQ(VirtualSlot(&P::SetQuoteEx), 3);
    EXPECT_EQ(VirtualSlot(&P::SetQuote), 4);
    EXPECT_EQ(VirtualSlot(&P::ClearQuote), 5);
    EXPECT_EQ(VirtualSlot(&P::SetTradingUnit), 6);
    EXPECT_EQ(VirtualSlot(&P::SetDisplayMode), 7);
    EXPECT_EQ(VirtualSlot(&P::Reserved8), 8);
    EXPECT_EQ(VirtualSlot(&P::ShowLimitRow), 9);
    EXPECT_EQ(VirtualSlot(&P::RelayToolTipEvent), 10);
    EXPECT_EQ(VirtualSlot(&P::Reserved11), 11);
    EXPECT_EQ(VirtualSlot(&P::Reserved12), 12);
    EXPECT_EQ(VirtualSlot(&P::Reserved13), 13);
}

}  // namespace
