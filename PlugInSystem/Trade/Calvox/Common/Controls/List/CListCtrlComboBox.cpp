/*
 * Keeps the cell the drop-down stands over, hands it back when the focus leaves, and finds entries
 * by how they begin, ignoring case.
 */
#include "Common/Controls/List/CListCtrlComboBox.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QStyledItemDelegate>

// Gives every entry of the opened list one height.
class CListCtrlComboBox::EntryDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int height = 0;  // 0: the style's own

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Only the height is replaced; the width still comes from the style.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (height > 0)
            size.setHeight(height);
        return size;
    }
};

CListCtrlComboBox::CListCtrlComboBox(QWidget* parent) : QComboBox(parent), m_entries(new EntryDelegate(this))
{
    setItemDelegate(m_entries);
}

void CListCtrlComboBox::SetEntryHeight(int pixels)
{
    m_entries->height = pixels;
}

CListCtrlComboBox::~CListCtrlComboBox() = default;

void CListCtrlComboBox::SetCell(int row, int column)
{
    if (row < 0 || column < 0)
        return;
    m_row = row;
    m_column = column;
}

int CListCtrlComboBox::FindEntryStartingWith(const QStringList& entries, const QString& text)
{
    const qsizetype count = entries.size();
    // Steps run from 1 to count, so three entries are tried as 1, 2, 0. With no entries the loop
    // never runs and nothing is divided by zero.
    for (qsizetype step = 1; step <= count; ++step) {
        const qsizetype i = step % count;
        if (entries[i].startsWith(text, Qt::CaseInsensitive))
            return static_cast<int>(i);
    }
    return -1;
}

bool CListCtrlComboBox::SelectEntryStartingWith(const QString& text)
{
    QStringList entries;
    for (int i = 0; i < count(); ++i)
        entries << itemText(i);
    const int found = FindEntryStartingWith(entries, text);
    if (found < 0)
        return false;
    setCurrentIndex(found);
    return true;
}

void CListCtrlComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // Opening the list moves the focus into it; the choice is still going on.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    // Copied and cleared before the signal goes out, so that a cell set by a directly connected
    // slot is not wiped afterwards. The slot gets the old cell while Row and Column already answer
    // 0.
    const int row = m_row;
    const int column = m_column;
    m_row = 0;
    m_column = 0;
    emit ChoiceEnded(row, column);
}
