#pragma once

// The sum line under a report list: the totals of the columns the investor chose in the sum
// dialog ("汇总"), as "合计  可用股份：1200". The columns are kept by the central plug-in per
// list path (IListColumnSums); a list reads them when it is made and after the dialog, and
// sets the line again whenever its rows change. UI thread.
#include "Common/Records/SListColItem.h"

#include <QLabel>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

class ITradeBusiWndManager;
class QWidget;

// What a row brings to the sums: whether it counts (a failed transfer moved no money) and the
// currency its amounts are in (empty: the list names none).
struct SSumRow {
    bool counts = true;
    std::string currency;
};
// The row rule of a list, by shown row; without one every row counts and none has a currency.
using SumRowRule = std::function<SSumRow(int row)>;

class CColumnSumLine {
public:
    // The label is made under parent, hidden while no chosen column is shown; the parent owns
    // it, and once the parent is gone Label() is null and Update does nothing.
    explicit CColumnSumLine(QWidget* parent);
    [[nodiscard]] QLabel* Label() const { return m_label.data(); }
    // The chosen columns of the list path as the manager keeps them (none without it).
    void ReadColumns(ITradeBusiWndManager* manager, const char* listPath);
    // The line over the shown columns: cell(row, column) is the text of a shown cell.
    void Update(const std::vector<SListColItem>& shown, int rows,
                const std::function<std::string(int row, int column)>& cell, const SumRowRule& rowRule = {});

private:
    QPointer<QLabel> m_label;
    std::vector<SListColItem> m_chosen;
};

// The text after "合计": each chosen column that is shown, its title and the sum of its cells
// ("1,234.50" counts 1234.5), with as many decimals as its cells show; empty when none is shown.
// Only the rows the rule counts are summed. When the counted rows are in more than one currency
// each currency is summed apart and named, in the order the rows first show it
// ("转账金额：人民币 10000.00，美元 200.00"); one currency alone is not named.
[[nodiscard]] std::string ColumnSumText(const std::vector<SListColItem>& chosen, const std::vector<SListColItem>& shown,
                                        int rows, const std::function<std::string(int row, int column)>& cell,
                                        const SumRowRule& rowRule = {});
