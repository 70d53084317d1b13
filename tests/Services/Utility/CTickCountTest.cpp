/*
 * Checks that CTickCount measures across the 32-bit wrap: 0xFFFFFF00 plus 0x200 leaves the tick at
 * 0x100, yet 0x200 ms have passed.
 */
#include "Services/Utility/CTickCount.h"

#include "Platform/Clock.h"
#include "Platform/FakeClock.h"

#include <gtest/gtest.h>

namespace {

TEST(TickCount, TakesTheTickWhenMadeAndMeasuresAcrossTheWrap)
{
    FakeClock clock(0xFFFFFF00ull);
    plat::SetClock(&clock);
    const CTickCount start;
    EXPECT_EQ(start.GetValue(), 0xFFFFFF00u);
    clock.Advance(0x200);
    EXPECT_EQ(start.ElapsedMs(), 0x200u);
    EXPECT_EQ(CTickCount().GetValue(), 0x100u);
    plat::SetClock(nullptr);
}

}  // namespace
