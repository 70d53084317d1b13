// The rows of a window's table as a list's model: reset and appended pages keep the model
// consistent, every row answers its table row as its key and its text from the window.
#include "Common/Controls/List/CTableRowsModel.h"

#include "Common/Controls/List/CMgListCtrlBase.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace {

TEST(TableRowsModel, ResetsAndAppendsPagesConsistently)
{
    CTableRowsModel model([](int row, int column) { return std::to_string(row) + ":" + std::to_string(column); });
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.Reset({1, 3}, 2);
    model.Append({4, 7});
    model.Append({});
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.TableRow(3), 7);
    EXPECT_EQ(model.data(model.index(2, 1), Qt::DisplayRole).toString().toStdString(), "4:1");
    EXPECT_EQ(model.data(model.index(1, 0), CMgListCtrlBase::kRowKeyRole).toLongLong(), 3);
    model.Reset({}, 2);
    EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
