#include "Common/Controls/CFramePacer.h"

#include "support/Waits.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

// The first change paints at once and starts a frame; the changes within it are held and
// flushed together, once, when it ends; the next change starts a new frame.
TEST(FramePacer, HoldsTheChangesOfAFrameAndFlushesThemOnceAtItsEnd)
{
    QObject owner;
    int flushes = 0;
    CFramePacer pacer(&owner, [&] { ++flushes; });
    EXPECT_FALSE(pacer.Holds());
    EXPECT_TRUE(pacer.Holds());
    EXPECT_TRUE(pacer.Holds());
    EXPECT_EQ(flushes, 0);
    ASSERT_TRUE(PumpUntilOrCap([&] { return flushes > 0; }));
    EXPECT_EQ(flushes, 1);
    EXPECT_FALSE(pacer.Holds()) << "a new frame";
}

}  // namespace
