#pragma once

// The drop-down list a report list places over a cell, and its header over a column title as
// a filter. Choosing an entry alone does not end the choice: the focus leaving the drop-down
// does (ChoiceEnded with the cell it was told, then the cell goes back to 0, 0). The owner
// fills the entries. UI thread.
#include <QComboBox>

class CListCtrlComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CListCtrlComboBox(QWidget* parent = nullptr);
    ~CListCtrlComboBox() override;

    // Both are kept only when both are 0 or more.
    void SetCell(int row, int column);
    [[nodiscard]] int Row() const { return m_row; }
    [[nodiscard]] int Column() const { return m_column; }

    // The height of every entry of the opened list.
    void SetEntryHeight(int pixels);

    // Selects the first entry beginning with text (case aside), searching from the second entry
    // and wrapping round to the first; false when none does (the selection stays).
    bool SelectEntryStartingWith(const QString& text);
    // The order of that search over entries: an index or -1.
    [[nodiscard]] static int FindEntryStartingWith(const QStringList& entries, const QString& text);

signals:
    // Connect queued: the owner hides the drop-down in its answer.
    void ChoiceEnded(int row, int column);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    class EntryDelegate;
    EntryDelegate* m_entries;
    int m_row = 0;
    int m_column = 0;
};
