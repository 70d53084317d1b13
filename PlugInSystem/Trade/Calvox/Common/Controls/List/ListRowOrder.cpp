/*
 * Keeps two arrays that are inverses of each other, so lookups both ways need no search. Each
 * change edits m_order and then calls Index to rebuild m_viewOf.
 */
#include "Common/Controls/List/ListRowOrder.h"

#include <algorithm>
#include <numeric>

void ListRowOrder::Reset(int rows)
{
    m_order.resize(static_cast<std::size_t>(std::max(0, rows)));
    std::iota(m_order.begin(), m_order.end(), 0);
    Index();
}

void ListRowOrder::Inserted(int first, int last)
{
    const int count = last - first + 1;
    // Existing rows are renumbered before the new ones are appended, or those would shift too.
    // Inserting row 1 into {2, 0, 1} gives {3, 0, 2, 1}.
    for (int& row : m_order) {
        if (row >= first)
            row += count;
    }
    for (int row = first; row <= last; ++row)
        m_order.push_back(row);
    Index();
}

void ListRowOrder::Removed(int first, int last)
{
    const int count = last - first + 1;
    // Erased before renumbering, since later rows move down into the removed range.
    std::erase_if(m_order, [&](int row) { return row >= first && row <= last; });
    for (int& row : m_order) {
        if (row > last)
            row -= count;
    }
    Index();
}

void ListRowOrder::Apply(std::vector<int> order)
{
    m_order = std::move(order);
    Index();
}

int ListRowOrder::RowAt(int viewRow) const
{
    return viewRow >= 0 && viewRow < Count() ? m_order[static_cast<std::size_t>(viewRow)] : -1;
}

int ListRowOrder::ViewOf(int row) const
{
    return row >= 0 && row < static_cast<int>(m_viewOf.size()) ? m_viewOf[static_cast<std::size_t>(row)] : -1;
}

// Needs m_order to hold each row from 0 to its size less 1 once, as the rows are used unchecked as
// indexes.
void ListRowOrder::Index()
{
    m_viewOf.assign(m_order.size(), -1);
    for (std::size_t view = 0; view < m_order.size(); ++view)
        m_viewOf[static_cast<std::size_t>(m_order[view])] = static_cast<int>(view);
}
