#pragma once

// The prepared sell-group list (3055), the lower pane of the manager dialog's sell tab: the
// stored stock and reverse-repo sell groups the manager's filter selects, one row a group.
// From it groups are added, modified, saved as a copy, deleted and submitted (it is the
// conditional-order server's client for its own submissions), the one-key operations started
// and the group settings opened. It takes the store, lookups and view through its parts; the
// dialogs other code owns come through its seams. UI thread.
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesOrderManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupGridSort.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CBuyItemGrid.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CPreparePolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CSellGroupRows.h"
#include "Business/Pentrix/ConditionalOrder/Windows/IOrderManagerPane.h"
#include "Business/Pentrix/ConditionalOrder/Windows/SellGroupEditors.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

class CPrepareSellPolicyDlg final : public CWidgetWnd,
                                    public CRichesOrderManagerEx,
                                    public IOrderManagerPane,
                                    private IBuyItemGridOwner {
public:
    static constexpr int kTemplateId = 3055;
    enum ControlId : int {
        kSubmit = 1406,
        kAdd = 1596,
        kModify = 1228,
        kDelete = 1405,
        kSaveAs = 1597,
        kOneKeySubmit = 1229,
        kOneKeyDelete = 1230,
        kSettings = 1599,
        kNote = 1595,
        kGrid = 1463,
    };

    CPrepareSellPolicyDlg(SPreparedListParts parts, SSellListSeams seams = {});
    ~CPrepareSellPolicyDlg() override;

    bool Create(CWnd* managerDialog);

    // IOrderManagerPane
    CWnd* Window() override { return this; }
    void ClearList() override;
    void Reload() override { ReloadList(); }
    [[nodiscard]] int RowCount() const override { return m_rows.Count(); }
    void LocateGroup(DWORD tradeDate, std::int32_t groupId) override;
    void OpenSellGroupForCode(const std::string& code) override;
    void UpdateOneKeyButtons() override { UpdateButtons(); }

    void SortByColumn(int column, bool toggle);
    void ModifySelectedGroup(bool messages);
    void NewStockSellGroup(const std::string& code);
    void NewRepoGroup();

    [[nodiscard]] CBuyItemGrid* GroupGrid() const { return m_grid; }
    [[nodiscard]] const SPolicyGroup* GroupOfRow(int row) const;
    [[nodiscard]] const SGroupGridSort& Sort() const { return m_sort; }

protected:
    void OnAddPolicyGroupReply(std::span<const BYTE> answer) override;
    void OnAddPoliciesReply(std::span<const BYTE> answer) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    // IBuyItemGridOwner
    void BuildItemColumns(std::vector<SGridColItem>& columns) override;
    bool ItemCellText(int row, int col, QString* text, COLORREF* colour, int* format) override;
    bool DrawItemHeader(QPainter&, int, const QRect&) override { return false; }
    [[nodiscard]] COLORREF ItemRowColour(int) override { return 0xFFFFFF; }
    void OnItemRowActivated(int row) override;
    void OnItemSelectionChanged() override;
    void OnItemCellClick(int row, int col, const QPoint& point) override;
    void OnItemCellHover(int row, int col, int x, int y) override;
    bool DrawItemCell(QPainter& painter, int row, int col, const QRect& cell) override;

    void MakeControls();
    void ReloadList();
    void UpdateButtons();
    void OnAddGroup();
    void OnSubmitGroup();
    void SubmitRepoGroup(const SPolicyGroup& copy);
    void OnSaveAs();
    void OnDeleteGroup();
    void OnGroupSettings();
    void OnSellEditorSaved(LPARAM key);
    // A new sell group's head: number, id, the filter's period and the submit date of its kind.
    [[nodiscard]] SPolicyGroup NewGroupHead(EGroupKind kind) const;
    int RunSellEditor(SPolicyGroup& copy, int mode, int step, BYTE saveAs);
    int RunRepoEditor(SPolicyGroup& copy, int mode);
    void PostLocate(const SPolicyGroup& group);
    void PostToManager(UINT message, WPARAM wParam, LPARAM lParam);
    void Tip(const std::string& text);
    [[nodiscard]] std::vector<int> SelectedRows() const;
    [[nodiscard]] const SPolicyGroup* SelectedGroup(bool last) const;
    [[nodiscard]] WORD FilterPeriod() const;

    SPreparedListParts m_parts;
    SSellListSeams m_seams;
    CSellGroupRows m_rows;
    SGroupGridSort m_sort;
    CBuyItemGrid* m_grid = nullptr;
    QVBoxLayout* m_column = nullptr;
    QHBoxLayout* m_bar = nullptr;
    QLabel* m_note = nullptr;
};
