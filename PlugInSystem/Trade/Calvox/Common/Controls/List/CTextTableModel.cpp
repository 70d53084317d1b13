/*
 * Serves list cells on demand from a borrowed answer table. SetTable resets the model around a new
 * table, PageArrived extends it when the same table has grown, and data reads each cell through
 * CellText, which picks between an edit, the column's default text and the table. Announced rows
 * are counted in m_rows apart from the table, so a merged page stays unseen until PageArrived
 * runs.
 */
#include "Common/Controls/List/CTextTableModel.h"

#include "Common/Request/CTextTable.h"

CTextTableModel::CTextTableModel(ColumnLayout columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(columns.Shown())
{
    MapColumns();
}

CTextTableModel::~CTextTableModel() = default;

void CTextTableModel::SetTable(const CTextTable* table)
{
    beginResetModel();
    m_table = table;
    // Edits are keyed by list row and column, so they would land on unrelated cells of a new
    // table. PageArrived keeps them, since it only adds rows at the end.
    m_edits.clear();
    m_fetching = false;
    MapColumns();
    m_rows = TableRows();
    endResetModel();
}

void CTextTableModel::PageArrived()
{
    m_fetching = false;
    // A merged page may bring a column the first page lacked: its old rows now read it.
    const std::vector<int> before = m_answerColumns;
    MapColumns();
    if (m_answerColumns != before && m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
    const int rows = TableRows();
    if (rows <= m_rows)
        return;
    // The announced range is inclusive: growing from 20 to 40 rows announces 20 to 39. m_rows
    // changes between the two calls, so rowCount grows only inside the insertion.
    beginInsertRows({}, m_rows, rows - 1);
    m_rows = rows;
    endInsertRows();
}

int CTextTableModel::TableRows() const
{
    // Row 0 of an answer holds the titles.
    return m_table != nullptr ? std::max(0, m_table->GetRowCount() - 1) : 0;
}

void CTextTableModel::MapColumns()
{
    m_answerColumns.assign(m_columns.size(), -1);
    if (m_table == nullptr)
        return;
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        m_answerColumns[i] = m_table->GetColumnIndex(m_columns[i].key);
}

int CTextTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int CTextTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

// The view returned points into the edit map, the column's default text or the table, so it must
// be used before any of them changes.
std::string_view CTextTableModel::CellText(int row, int col) const
{
    if (row < 0 || row >= m_rows || col < 0 || col >= static_cast<int>(m_columns.size()))
        return {};
    if (!m_edits.empty()) {
        const auto edit = m_edits.find({row, col});
        if (edit != m_edits.end())
            return edit->second;
    }
    const int answerColumn = m_answerColumns[static_cast<std::size_t>(col)];
    if (answerColumn < 0)
        return m_columns[static_cast<std::size_t>(col)].defaultText;
    // Skips the title row: list row 0 is table row 1.
    const char* text = m_table->GetValueAt(row + 1, answerColumn);
    return text != nullptr ? std::string_view(text) : std::string_view();
}

QVariant CTextTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const std::string_view text = CellText(index.row(), index.column());
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    return {};
}

QVariant CTextTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < static_cast<int>(m_columns.size()))
        return QString::fromStdString(m_columns[static_cast<std::size_t>(section)].title);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CTextTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

bool CTextTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= m_rows || role != Qt::EditRole)
        return false;
    m_edits[{index.row(), index.column()}] = value.toString().toStdString();
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

bool CTextTableModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_fetching && m_paging.hasMore && m_paging.hasMore();
}

void CTextTableModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent) || !m_paging.requestNext)
        return;
    // One request at a time: the view asks again on every scroll until the page arrives.
    m_fetching = true;
    // Called after the flag is set: a request that answers at once runs PageArrived inside this
    // call, and setting the flag afterwards would block later pages.
    m_paging.requestNext();
}
