/*
 * Checks that versions below 5.2 count as old, with 5.1 and 5.2 on either side of the bound, and
 * that the running system does not.
 */
#include "Services/Utility/SystemVersion.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemVersion, OnlyVersionsBelowFiveTwoAreOld)
{
    EXPECT_TRUE(IsXPOrLowerVersion(4, 90));
    EXPECT_TRUE(IsXPOrLowerVersion(5, 0));
    EXPECT_TRUE(IsXPOrLowerVersion(5, 1));
    EXPECT_FALSE(IsXPOrLowerVersion(5, 2));
    EXPECT_FALSE(IsXPOrLowerVersion(6, 0));
    EXPECT_FALSE(IsXPOrLowerVersion(10, 0));
    EXPECT_FALSE(IsXPOrLowerSystem());
}

}  // namespace
