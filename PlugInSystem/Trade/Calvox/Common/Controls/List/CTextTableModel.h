#pragma once

// The rows of an answer table as a report list's model, without copying a cell: a column of
// the list shows the answer column of its key (found once per answer), or its default text
// when the answer has none. Edited cells (in-place editors) are kept beside the table. The
// table is the window's and must outlive the model or be replaced first. More pages come
// through fetchMore: the model asks the window for the next page, the window merges the
// answer into its table and calls PageArrived. UI thread.
#include "Common/Controls/List/ColumnLayout.h"
#include "Common/Controls/List/IListCellText.h"

#include <QAbstractTableModel>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CTextTable;

class CTextTableModel final : public QAbstractTableModel, public IListCellText {
    Q_OBJECT

public:
    // Whether there is another page, and the request for it.
    struct SPaging {
        std::function<bool()> hasMore;
        std::function<void()> requestNext;
    };

    explicit CTextTableModel(ColumnLayout columns, QObject* parent = nullptr);
    ~CTextTableModel() override;

    // A new answer (or none): the rows and the key columns are taken again.
    void SetTable(const CTextTable* table);
    // The page asked for was merged into the same table (its rows are announced as inserted),
    // or its request ended without one; either way the next page may be asked for.
    void PageArrived();
    void SetPaging(SPaging paging) { m_paging = std::move(paging); }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    [[nodiscard]] bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    [[nodiscard]] std::string_view CellText(int row, int col) const override;

private:
    [[nodiscard]] int TableRows() const;
    void MapColumns();

    std::vector<ListColumn> m_columns;
    std::vector<int> m_answerColumns;  // per list column, -1 without one
    const CTextTable* m_table = nullptr;
    int m_rows = 0;  // rows announced so far
    std::map<std::pair<int, int>, std::string> m_edits;
    SPaging m_paging;
    bool m_fetching = false;  // a page was asked for and has not arrived
};
