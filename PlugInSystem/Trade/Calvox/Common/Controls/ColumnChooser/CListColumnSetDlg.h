#pragma once

// The column chooser "列设置": a list of columns, each with a check box, beside OK and Cancel.
// At every change it keeps the ticked columns, in list order, as copies of the source records,
// ready for the owner to store as the user's column layout. The owner gives the source columns
// and the entries (text, initial tick, index into the source) before DoModal. UI thread.
#include "Common/Records/SListColItem.h"
#include "Platform/Widgets/CDialog.h"

#include <string>
#include <vector>

class QListWidget;

class CListColumnSetDlg : public CDialog {
public:
    static constexpr int kTemplateId = 3012;
    static constexpr int kListId = 7060;

    explicit CListColumnSetDlg(CWnd* parent = nullptr);
    ~CListColumnSetDlg() override;

    // The columns the entries point into (not owned; must outlive the dialog's use).
    void SetSourceColumns(const SListColItem* columns, int count);
    // An entry of the list; sourceIndex is kept as its item data.
    void AddEntry(const std::string& text, bool checked, int sourceIndex);
    // The ticked columns in list order, as of the last change.
    [[nodiscard]] const std::vector<SListColItem>& Chosen() const { return m_chosen; }
    // The check list while the window exists.
    [[nodiscard]] QListWidget* List() const { return m_list; }

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    struct Entry {
        std::string text;
        bool checked;
        int sourceIndex;
    };
    // The list's selection-change: rebuilds the chosen columns from the ticks.
    void OnSelChange();

    const SListColItem* m_source = nullptr;
    int m_sourceCount = 0;
    std::vector<Entry> m_entries;
    std::vector<SListColItem> m_chosen;
    QListWidget* m_list = nullptr;
};
