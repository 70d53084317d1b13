/*
 * Presents a chosen list of table rows as a Qt model, where a model row is a position in m_rows.
 * Reset replaces the list and drops the typed texts, while Append adds to its end. For display,
 * data turns the position into a table row and asks the m_cellText callback for the text, unless
 * setData has stored a typed one for that cell.
 */
#include "Common/Controls/List/CTableRowsModel.h"

#include "Common/Controls/List/CMgListCtrlBase.h"

CTableRowsModel::CTableRowsModel(CellText cellText, QObject* parent)
    : QAbstractTableModel(parent), m_cellText(std::move(cellText))
{
}

void CTableRowsModel::Reset(std::vector<int> tableRows, int columnCount)
{
    beginResetModel();
    m_rows = std::move(tableRows);
    m_columns = columnCount;
    m_typed.clear();
    endResetModel();
}

void CTableRowsModel::Append(const std::vector<int>& tableRows)
{
    if (tableRows.empty())
        return;
    const int first = static_cast<int>(m_rows.size());
    // Qt wants the last new row, not the one after it: 3 rows added to 10 are announced as 10 to
    // 12.
    beginInsertRows({}, first, first + static_cast<int>(tableRows.size()) - 1);
    m_rows.insert(m_rows.end(), tableRows.begin(), tableRows.end());
    endInsertRows();
}

void CTableRowsModel::CellsChanged()
{
    // An empty table has no valid corner cells to name.
    if (!m_rows.empty() && m_columns > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, m_columns - 1));
}

int CTableRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CTableRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant CTableRowsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int tableRow = TableRow(index.row());
    if (role == CMgListCtrlBase::kRowKeyRole)
        return QVariant::fromValue<qint64>(tableRow);
    if (role == Qt::DisplayRole) {
        if (const auto typed = m_typed.find({tableRow, index.column()}); typed != m_typed.end())
            return typed->second;
        return QString::fromStdString(m_cellText(tableRow, index.column()));
    }
    return {};
}

bool CTableRowsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_keepsTyped || role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    // Keyed by table row, so Append leaves it valid.
    m_typed[{TableRow(index.row()), index.column()}] = value.toString();
    emit dataChanged(index, index);
    return true;
}
