/*
 * Converts between stored column records and the layout value, and picks out the columns a list
 * shows.
 */
#include "Common/Controls/List/ColumnLayout.h"

ColumnLayout ColumnLayout::FromListColItems(const std::vector<SListColItem>& items)
{
    ColumnLayout layout;
    layout.m_columns.reserve(items.size());
    // Every stored record becomes a visible column. The fields are matched by position, and the
    // two structs order them differently: key comes first here, last in the record.
    for (const SListColItem& item : items)
        layout.m_columns.push_back(
            {item.key, item.title, item.width, item.format, item.sortType, item.defaultText, true});
    return layout;
}

std::vector<SListColItem> ColumnLayout::ToListColItems() const
{
    std::vector<SListColItem> items;
    for (const ListColumn& column : m_columns) {
        // Hidden columns are not written, so five columns with one hidden come back as four.
        if (column.visible)
            items.push_back(
                {column.title, column.width, column.format, column.sortType, column.defaultText, column.key});
    }
    return items;
}

std::vector<ListColumn> ColumnLayout::Shown() const
{
    std::vector<ListColumn> shown;
    for (const ListColumn& column : m_columns) {
        if (column.visible)
            shown.push_back(column);
    }
    return shown;
}
