/*
 * Checks that a tip control is created on the first use with an owner, puts its texts on the
 * widgets and takes them off when deactivated, and that long texts are wrapped.
 */
#include "Common/Controls/CToolTipCtrl.h"

#include "Common/Controls/TradeDrawing.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

TEST(ToolTips, AddToolTipCreatesTheControlOnceAndGivesTheToolItsTip)
{
    QWidget owner;
    auto* first = new QLabel("a", &owner);
    auto* second = new QLabel("b", &owner);
    CToolTipCtrl tip;
    // Without an owner the call creates nothing.
    AddToolTip(nullptr, &tip, first, "x");
    EXPECT_FALSE(tip.IsCreated());
    AddToolTip(&owner, &tip, first, "可用资金");
    EXPECT_TRUE(tip.IsCreated());
    EXPECT_EQ(first->toolTip(), "可用资金");
    EXPECT_EQ(first->toolTipDuration(), 30'000);
    AddToolTip(&owner, &tip, second, "b");
    tip.Activate(false);
    EXPECT_TRUE(first->toolTip().isEmpty());
    EXPECT_TRUE(second->toolTip().isEmpty());
}

TEST(ToolTips, ALongTipWrapsAtTheMaximumWidth)
{
    CToolTipCtrl tip;
    tip.SetMaxTipWidth(320);
    EXPECT_EQ(tip.TipText("短"), "短");
    const QString text = QString("说明<文字>").repeated(40);
    const QString wrapped = tip.TipText(text);
    EXPECT_TRUE(wrapped.startsWith("<table width=\"320\">"));
    // The wrapped tip is rich text, so the angle brackets must be escaped or Qt would read them as
    // a tag.
    EXPECT_TRUE(wrapped.contains("说明&lt;文字&gt;"));
}

}  // namespace
