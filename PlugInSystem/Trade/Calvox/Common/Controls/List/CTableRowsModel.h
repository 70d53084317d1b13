#pragma once

// A list's rows over a window's answer table: each row is a table row (its key
// for the list), each cell the text the window gives for it. Nothing is copied, except, in a
// model told to keep them, the texts typed into cells through the list's editor: they stand
// over the window's text until the rows are reset. A window that keeps typed texts itself
// leaves that off.
#include <QAbstractTableModel>

#include <functional>
#include <map>
#include <string>
#include <vector>

class CTableRowsModel final : public QAbstractTableModel {
public:
    // (table row, column) -> UTF-8 text.
    using CellText = std::function<std::string(int tableRow, int column)>;

    explicit CTableRowsModel(CellText cellText, QObject* parent = nullptr);

    void Reset(std::vector<int> tableRows, int columnCount);
    // Rows of a page that arrived, after the others.
    void Append(const std::vector<int>& tableRows);
    [[nodiscard]] int TableRow(int row) const { return m_rows.at(static_cast<std::size_t>(row)); }
    // Every cell may have changed (marks, names).
    void CellsChanged();

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    void SetKeepsTypedTexts(bool keeps) { m_keepsTyped = keeps; }
    // A text typed into a cell (Qt::EditRole); refused unless the model keeps typed texts.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    CellText m_cellText;
    std::vector<int> m_rows;
    int m_columns = 0;
    bool m_keepsTyped = false;
    std::map<std::pair<int, int>, QString> m_typed;  // (table row, column) -> text
};
