/*
 * Serves a table whose texts live elsewhere: it keeps only table row numbers and a column count,
 * and fetches each text through the callback when a view asks. Reset changes the rows,
 * CellsChanged announces new texts in the same rows.
 */
#include "Business/Pentrix/OrderEntry/CHoldingsModel.h"

#include "Common/Controls/List/CMgListCtrlBase.h"

CHoldingsModel::CHoldingsModel(CellText cellText, QObject* parent)
    : QAbstractTableModel(parent), m_cellText(std::move(cellText))
{
}

void CHoldingsModel::Reset(std::vector<int> tableRows, int columnCount)
{
    beginResetModel();
    m_rows = std::move(tableRows);
    m_columns = columnCount;
    endResetModel();
}

void CHoldingsModel::CellsChanged()
{
    // An empty model has no valid corner index to report.
    if (!m_rows.empty() && m_columns > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, m_columns - 1));
}

int CHoldingsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CHoldingsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant CHoldingsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int tableRow = TableRow(index.row());
    // The key is the table row number, which can differ from the model row.
    if (role == CMgListCtrlBase::kRowKeyRole)
        return QVariant::fromValue<qint64>(tableRow);
    if (role == Qt::DisplayRole)
        return QString::fromStdString(m_cellText(tableRow, index.column()));
    return {};
}
