#pragma once

// The prepared buy-group list (3054): the stored buy groups the manager's filter selects, one
// grid row per order. From it groups are added, modified, saved as a copy, deleted and
// submitted to the conditional-order server (it is that server's client for its own
// submissions), the one-key operations started and the group settings opened. A pane of the
// manager dialog, which receives its messages; it takes the store, the data manager's lookups,
// the settings and the view through its parts. UI thread.
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesOrderManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CBuyItemGrid.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <cstddef>
#include <optional>
#include <vector>

class CPolicyGroupManager;
class CRichesManagerSetting;
class CTradeCalendar;
class IBuyItemLookups;
class IPolicyManagerHost;
class ITradeBusiWndManager;
class QPushButton;
class SPolicyGroup;

struct SPreparedListParts {
    CPolicyGroupManager* store = nullptr;
    const IBuyItemLookups* lookups = nullptr;  // the data manager; null: none
    const CTradeCalendar* calendar = nullptr;  // its calendar and server clock
    CRichesManagerSetting* settings = nullptr;
    IPolicyManagerHost* host = nullptr;  // the view and its manager dialog; null: none
    ITradeBusiWndManager* manager = nullptr;

    // What every list over these parts reads the same way; 0 or today without the data manager
    // or host.
    [[nodiscard]] DWORD ServerDate() const;
    [[nodiscard]] DWORD SubmitDate(const SPolicyGroup& group) const;
    [[nodiscard]] bool TodayShown() const;
};

class CCommitPolicyDlg;

// A buy-group dialog opened by a prepared list: its lookups and settings, and saving into the
// list's store and confirming a submission as the list does.
void SetUpListCommitDialog(CCommitPolicyDlg& dialog, const SPreparedListParts& parts);

class CPreparePolicyDlg final : public CWidgetWnd, public CRichesOrderManagerEx, private IBuyItemGridOwner {
public:
    static constexpr int kTemplateId = 3054;
    enum ControlId : int {
        kAdd = 1483,
        kModify = 1228,
        kDelete = 1405,
        kSubmit = 1406,
        kOneKeySubmit = 1598,
        kOneKeyDelete = 1608,
        kSaveAs = 1597,
        kSettings = 1599,
        kNote = 1594,
        kGrid = 1463,
    };

    explicit CPreparePolicyDlg(SPreparedListParts parts);
    ~CPreparePolicyDlg() override;

    // The pane inside the manager dialog, which gets the pane's messages.
    bool Create(CWnd* managerDialog);

    void Reload() { ReloadList(); }
    void ClearList();
    void UpdateOneKeyButtons() { UpdateButtons(); }
    void SelectGroupRows(DWORD tradeDate, std::int32_t groupId);
    // A click on a sortable header: the same column flips the direction, another starts
    // descending; a reload keeps both.
    void SortByColumn(int column, bool toggle);
    // Modify, or a double click (which shows no messages).
    void ModifySelectedGroup(bool messages);

    [[nodiscard]] CBuyItemGrid* ItemGrid() const { return m_grid; }
    [[nodiscard]] std::size_t RowCount() const { return m_rows.size(); }
    // The group and order of a grid row (1 = the first order row); null past the rows.
    [[nodiscard]] const SPolicyGroup* GroupOfRow(int row) const;
    [[nodiscard]] std::size_t ItemOfRow(int row) const;
    [[nodiscard]] int SortColumn() const { return m_sortColumn; }
    [[nodiscard]] bool SortAscending() const { return m_ascending; }

protected:
    void OnAddPolicyGroupReply(std::span<const BYTE> answer) override;
    void OnAddPoliciesReply(std::span<const BYTE> answer) override;
    void OnDestroy() override;

private:
    struct SRow {
        const SPolicyGroup* group;
        std::size_t item;
    };

    // IBuyItemGridOwner
    void BuildItemColumns(std::vector<SGridColItem>& columns) override;
    bool ItemCellText(int row, int col, QString* text, COLORREF* colour, int* format) override;
    bool DrawItemHeader(QPainter& painter, int col, const QRect& cell) override;
    [[nodiscard]] COLORREF ItemRowColour(int row) override;
    void OnItemRowActivated(int row) override;
    void OnItemSelectionChanged() override;
    void OnItemCellClick(int row, int col, const QPoint& point) override;
    void OnItemCellHover(int row, int col, int x, int y) override;

    void MakeControls();
    void ReloadList();
    void UpdateButtons();
    void OnAddGroup();
    void OnSaveAs();
    void OnSubmitGroup();
    void SubmitGroup(const SPolicyGroup& copy);
    void OnDeleteGroup();
    void OnOneKeySubmit();
    void OnGroupSettings();
    LRESULT OnCommitDlgNotify(LPARAM period);
    // Runs the buy-group dialog on a copy; the copy as the dialog left it when it ended with IDOK.
    std::optional<SPolicyGroup> OpenCommitDialog(const SPolicyGroup& group, int mode, bool messages = true);
    void PostToManager(UINT message, WPARAM wParam, LPARAM lParam);
    void Tip(const std::string& text);
    [[nodiscard]] std::vector<int> SelectedRows() const;
    [[nodiscard]] const SPolicyGroup* FirstSelectedGroup() const;
    [[nodiscard]] SPolicyGroup* StoredGroup(DWORD tradeDate, std::int32_t groupId) const;

    SPreparedListParts m_parts;
    std::vector<SRow> m_rows;
    int m_sortColumn = 0;
    bool m_ascending = true;
    CBuyItemGrid* m_grid = nullptr;
};
