/*
 * Checks a table model that shows parsed request answers through a column layout. The fixture
 * parses two rows and hands the table to the model by pointer, while a model tester aborts on any
 * inconsistent signal or index. Tests then read cells, edit them, page in more rows or remove the
 * table.
 */
#include "Common/Controls/List/CTextTableModel.h"

#include "Common/Request/CTextTable.h"
#include "Platform/GbkCodec.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace {

// The last flag decides whether a column is shown, so "hidden" takes no model column: stkcode is
// 0, matchqty 1 and remark 2.
ColumnLayout Columns()
{
    ColumnLayout layout;
    layout.Append({"stkcode", "代码", 60, 0, 1, "", true});
    layout.Append({"hidden", "隐藏", 60, 0, 0, "", false});
    layout.Append({"matchqty", "成交", 60, 1, 0, "", true});
    layout.Append({"remark", "备注", 60, 0, 1, "--", true});
    return layout;
}

class TextTableModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(table.Parse("stkcode,matchqty;600000,100;000001,200;"));
        model.SetTable(&table);
    }
    // Members are destroyed in reverse order, so the table outlives the model that was given its
    // address.
    CTextTable table;
    CTextTableModel model{Columns()};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(TextTableModel, ShowsTheAnswerColumnsOfTheShownKeysAndDefaultsForMissingOnes)
{
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8("成交"));
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "000001");
    EXPECT_EQ(model.CellText(0, 1), "100");
    EXPECT_EQ(model.CellText(0, 2), "--");
    EXPECT_EQ(model.CellText(2, 0), "");
}

TEST_F(TextTableModel, EditsStayBesideTheTableUntilTheNextAnswer)
{
    EXPECT_TRUE(model.setData(model.index(0, 1), "150"));
    EXPECT_EQ(model.CellText(0, 1), "150");
    // Table cell (1, 1) is the one the model shows at (0, 1); the edit has not reached it.
    EXPECT_STREQ(table.GetValueAt(1, 1), "100");
    model.SetTable(&table);
    EXPECT_EQ(model.CellText(0, 1), "100");
}

TEST_F(TextTableModel, PagesArriveThroughFetchMoreOneRequestAtATime)
{
    int requests = 0;
    bool more = true;
    model.SetPaging({[&] { return more; }, [&] { ++requests; }});
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    // The first request is still unanswered, so this call sends nothing, although the callback
    // still reports more.
    model.fetchMore({});
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(model.canFetchMore({}));

    // The next page brings the remark column that the first lacked.
    ASSERT_TRUE(table.ParseAppend(plat::Utf8ToGbk("stkcode,matchqty,remark;600036,300,尾页;")));
    more = false;
    model.PageArrived();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.CellText(2, 2), "尾页");
    // Row 0 has no remark of its own, but the column now exists, so "--" no longer applies.
    EXPECT_EQ(model.CellText(0, 2), "");
    EXPECT_FALSE(model.canFetchMore({}));
}

TEST_F(TextTableModel, NoTableIsAnEmptyModel)
{
    model.SetTable(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.CellText(0, 0), "");
}

}  // namespace
