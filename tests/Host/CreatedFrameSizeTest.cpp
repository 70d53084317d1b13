#include "Host/CreatedFrameSize.h"

#include <gtest/gtest.h>

namespace {

struct SFrameCase {
    const char* name;
    QSize workArea;
    int dpi;
    QSize expected;
};

class CreatedFrame : public testing::TestWithParam<SFrameCase> {};

// Three quarters of a large work area; on a small one at least what a business window needs
// beside the function tree, within the work area.
TEST_P(CreatedFrame, TakesThreeQuartersButNotLessThanTheViewsNeedWithinTheWorkArea)
{
    const SFrameCase& c = GetParam();
    EXPECT_EQ(CreatedFrameSize(c.workArea, c.dpi), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Screens, CreatedFrame,
                         testing::Values(SFrameCase{"small96", {1024, 768}, 96, {1024, 720}},
                                         SFrameCase{"small120", {1024, 768}, 120, {1024, 768}},
                                         SFrameCase{"smallWithAPanel96", {1024, 740}, 96, {1024, 720}},
                                         SFrameCase{"laptop96", {1366, 728}, 96, {1024, 720}},
                                         SFrameCase{"laptop120", {1366, 728}, 120, {1280, 728}},
                                         SFrameCase{"large96", {1920, 1040}, 96, {1440, 780}},
                                         SFrameCase{"large120", {1920, 1040}, 120, {1440, 900}},
                                         SFrameCase{"unevenQuarters", {1601, 1001}, 96, {1200, 750}}),
                         [](const testing::TestParamInfo<SFrameCase>& info) { return info.param.name; });

}  // namespace
