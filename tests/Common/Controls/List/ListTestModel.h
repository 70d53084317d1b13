#pragma once

// A plain table model for the report list's tests: texts by row and column, optional item
// data, edits written into the texts. It offers no fast text access, so the list reads it
// through the model's display role.
#include "Common/Controls/List/CMgListCtrlBase.h"

#include <QAbstractTableModel>

#include <string>
#include <utility>
#include <vector>

class ListTestModel final : public QAbstractTableModel {
public:
    explicit ListTestModel(std::vector<std::vector<std::string>> rows, std::vector<qint64> keys = {})
        : m_rows(std::move(rows)), m_keys(std::move(keys))
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || m_rows.empty() ? 0 : static_cast<int>(m_rows[0].size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == CMgListCtrlBase::kRowKeyRole && !m_keys.empty())
            return m_keys[static_cast<std::size_t>(index.row())];
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return QString::fromStdString(Cell(index.row(), index.column()));
        return {};
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        m_rows[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())] =
            value.toString().toStdString();
        emit dataChanged(index, index);
        return true;
    }
    [[nodiscard]] const std::string& Cell(int row, int col) const
    {
        return m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    }
    // A refresh: new rows (and keys) for the same columns.
    void Replace(std::vector<std::vector<std::string>> rows, std::vector<qint64> keys)
    {
        beginResetModel();
        m_rows = std::move(rows);
        m_keys = std::move(keys);
        endResetModel();
    }

private:
    std::vector<std::vector<std::string>> m_rows;
    std::vector<qint64> m_keys;
};
