/*
 * Checks a label that draws a small tag behind its text and offers a tip for it. The tests set the
 * tag's text and tip, paint, and then read TagArea, whose rectangle supplies the points given to
 * ToolTipAt. The tier cases feed a parsed table to AppendStarBoardTags and look at both things it
 * changes, the suffix of the name and the tag on the label.
 */
#include "Common/Controls/CCustomizeStatic.h"

#include "Common/Controls/TradeDrawing.h"
#include "Common/Request/CTextTable.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

class TaggedLabel : public ::testing::Test {
protected:
    void SetUp() override
    {
        label.setText("科创板股票");
        label.resize(200, 24);
    }
    // grab() renders the widget into a pixmap at once, so the label is painted without being shown
    // and without an event loop.
    void Paint() { (void)label.grab(); }

    CCustomizeStatic label;
};

TEST_F(TaggedLabel, TheTipShowsOnlyOverTheTag)
{
    label.SetTagText("成1");
    label.SetTagTip("存量科创成长层股票");
    Paint();
    const QRect tag = label.TagArea();
    ASSERT_FALSE(tag.isEmpty());
    EXPECT_GT(tag.left(), QFontMetrics(label.font()).horizontalAdvance("科"));  // after the text
    EXPECT_EQ(label.ToolTipAt(tag.center()), "存量科创成长层股票");
    EXPECT_TRUE(label.ToolTipAt(QPoint(2, 12)).isEmpty());
    EXPECT_TRUE(label.ToolTipAt(QPoint(tag.right() + 3, tag.center().y())).isEmpty());
}

TEST_F(TaggedLabel, AfterResetNothingShowsATip)
{
    label.SetTagText("成1");
    label.SetTagTip("存量科创成长层股票");
    Paint();
    // Taken before the reset: afterwards the area is empty and its centre would no longer be where
    // the tag was.
    const QPoint inside = label.TagArea().center();
    label.ResetTag();
    Paint();
    EXPECT_TRUE(label.TagArea().isEmpty());
    EXPECT_TRUE(label.ToolTipAt(inside).isEmpty());
}

TEST_F(TaggedLabel, AnEmptyTextDrawsNoTag)
{
    label.setText("  ");
    label.SetTagText("成");
    Paint();
    EXPECT_TRUE(label.TagArea().isEmpty());
}

struct TierCase {
    const char* name;
    const char* attr;
    const char* suffix;
    const char* tag;
    const char* tip;
};

const TierCase kTiers[] = {
    {"existingI", "i", "-U", "成1", "存量科创成长层股票"},
    {"existingK", "k", "-U", "成1", "存量科创成长层股票"},
    {"newJ", "j", "-U", "成", "新注册科创成长层股票"},
    {"newL", "l", "-U", "成", "新注册科创成长层股票"},
    {"otherM", "m", "", "", ""},
};

class StarBoardTags : public TaggedLabel, public ::testing::WithParamInterface<TierCase> {};

TEST_P(StarBoardTags, FollowTheTier)
{
    // An old tag and tip stand here first, so the "otherM" case, which expects empty strings,
    // proves that the call clears them.
    label.SetTagText("旧");
    label.SetTagTip("旧提示");
    CTextTable table;
    // The first case parses "stkattr;i;", the column's name and then one value that makes the row.
    ASSERT_TRUE(table.Parse(std::string("stkattr;") + GetParam().attr + ";"));
    std::string name = "芯片";
    AppendStarBoardTags(&table, &name, &label);
    EXPECT_EQ(name, std::string("芯片") + GetParam().suffix);
    EXPECT_EQ(label.TagText(), QString::fromUtf8(GetParam().tag));
    Paint();
    EXPECT_EQ(label.ToolTipAt(label.TagArea().center()), QString::fromUtf8(GetParam().tip));
}

INSTANTIATE_TEST_SUITE_P(Controls, StarBoardTags, ::testing::ValuesIn(kTiers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaggedLabel, StarBoardTagsNeedARow)
{
    CTextTable table;
    ASSERT_TRUE(table.Parse("stkattr;"));
    label.SetTagText("旧");
    std::string name = "x";
    AppendStarBoardTags(&table, &name, &label);
    AppendStarBoardTags(&table, &name, nullptr);
    EXPECT_EQ(label.TagText(), "旧");
    EXPECT_EQ(name, "x");
}

}  // namespace
