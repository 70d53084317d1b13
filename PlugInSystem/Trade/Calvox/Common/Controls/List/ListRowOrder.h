#pragma once

// The order in which a report list shows the rows of its model: view row -> row and back.
// Sorting replaces the order; rows the model inserts are shown after the others until the next
// sort, and removed rows leave it, with the rows after them renumbered.
#include <vector>

class ListRowOrder {
public:
    void Reset(int rows);
    void Inserted(int first, int last);
    void Removed(int first, int last);
    // order: every row once, in the new display order.
    void Apply(std::vector<int> order);

    [[nodiscard]] const std::vector<int>& Rows() const { return m_order; }
    [[nodiscard]] int Count() const { return static_cast<int>(m_order.size()); }
    // -1 outside.
    [[nodiscard]] int RowAt(int viewRow) const;
    [[nodiscard]] int ViewOf(int row) const;

private:
    void Index();

    std::vector<int> m_order;   // view row -> row
    std::vector<int> m_viewOf;  // row -> view row
};
