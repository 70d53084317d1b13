#pragma once

// The submitted buy-group list: the upper pane of the manager dialog's buy tab. It lists the buy
// groups the conditional-order server holds, through the manager's filters, and views, stops,
// restarts, deletes and copies one of them; the one-key stop and restart go to the manager. It
// is that server's client for its own stops and restarts, whose answers come to its window. UI
// thread.
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesOrderManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Lists/BuyGroupSelection.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupGridSort.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CBuyItemGrid.h"
#include "Business/Pentrix/ConditionalOrder/Windows/IOrderManagerPane.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CPolicyGroupManager;
class CRichesManagerSetting;
class CTradeCalendar;
class IBuyItemLookups;
class IPolicyManagerHost;
class IPolicyServerLists;
class ITradeBusiWndManager;
class SPolicyGroup;

struct SSubmittedListParts {
    CPolicyGroupManager* store = nullptr;
    const IBuyItemLookups* lookups = nullptr;  // the data manager; null: none
    const CTradeCalendar* calendar = nullptr;
    CRichesManagerSetting* settings = nullptr;
    IPolicyManagerHost* host = nullptr;               // the view and its manager dialog; null: none
    const IPolicyServerLists* serverLists = nullptr;  // the view's copy of the server's lists
    ITradeBusiWndManager* manager = nullptr;
    HWND view = kNullHwnd;  // told of every stop and restart answered
    // The manager lists submitted groups; without it, this list's own rows in today's mode.
    std::function<bool()> hasSubmittedRows;
    std::function<void(const SPolicyGroup&)> showGroupStatus;
    // The buy-group dialog over a copy (mode 3 view, 0 add); by default the real one.
    std::function<void(SPolicyGroup& group, int mode)> openCommitDialog;
};

class CBuyPolicyWnd final : public CWidgetWnd,
                            public CRichesOrderManagerEx,
                            public IOrderManagerPane,
                            private IBuyItemGridOwner {
public:
    static constexpr int kPaneId = 10000;
    enum ControlId : int {
        kView = 34464,
        kStop = 34465,
        kRestart = 34466,
        kDelete = 34467,
        kSaveAs = 34468,
        kOneKeyStop = 10004,
        kOneKeyRestart = 10005,
        kGrid = 10010,
    };
    static constexpr int kOneKeyStopMode = 2;
    static constexpr int kOneKeyRestartMode = 1;

    explicit CBuyPolicyWnd(SSubmittedListParts parts);
    ~CBuyPolicyWnd() override;

    bool Create(CWnd* managerDialog);

    // IOrderManagerPane
    CWnd* Window() override { return this; }
    void ClearList() override;
    void Reload() override;
    [[nodiscard]] int RowCount() const override { return static_cast<int>(m_rows.size()); }
    void LocateGroup(DWORD tradeDate, std::int32_t groupId) override;
    void DeleteOnline(DWORD tradeDate, std::int32_t groupId) override;
    void UpdateOneKeyButtons() override { UpdateButtons(); }

    // A header click passes toggle; a reload keeps the column and its direction.
    void SortByColumn(int column, bool toggle);
    [[nodiscard]] CBuyItemGrid* ItemGrid() const { return m_grid; }
    [[nodiscard]] const SPolicyGroup* GroupOfRow(int row) const;
    [[nodiscard]] const SGroupGridSort& Sort() const { return m_sort; }
    [[nodiscard]] std::size_t PendingStops() const { return m_stopKinds.size(); }

protected:
    void OnStopPolicyGroupReply(std::span<const BYTE> answer) override;
    void OnRestartPolicyGroupReply(std::span<const BYTE> answer) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    // IBuyItemGridOwner
    void BuildItemColumns(std::vector<SGridColItem>& columns) override;
    bool ItemCellText(int row, int col, QString* text, COLORREF* colour, int* format) override;
    bool DrawItemHeader(QPainter& painter, int col, const QRect& cell) override;
    bool DrawItemCell(QPainter& painter, int row, int col, const QRect& cell) override;
    [[nodiscard]] COLORREF ItemRowColour(int row) override;
    void OnItemRowActivated(int row) override;
    void OnItemSelectionChanged() override;
    void OnItemCellClick(int row, int col, const QPoint& point) override;
    void OnItemCellHover(int row, int col, int x, int y) override;

    void MakeControls();
    void UpdateButtons();
    void OnViewGroup();
    void OnStopGroup();
    void OnRestartGroup();
    void OnDeleteGroup();
    void OnSaveAs();
    void SendStop(const SPolicyGroup& group, bool remove);
    void PostRefresh(DWORD tradeDate, std::int32_t groupId);
    void PostToManager(UINT message, WPARAM wParam, LPARAM lParam);
    void OpenCommit(SPolicyGroup& group, int mode);
    [[nodiscard]] bool TodayShown() const;
    [[nodiscard]] std::vector<int> SelectedRows() const;
    [[nodiscard]] const SPolicyGroup* FirstSelectedGroup() const;

    SSubmittedListParts m_parts;
    std::vector<const SPolicyGroup*> m_rows;
    SGroupGridSort m_sort;
    bool m_locating = false;
    // Each stop out, by its group: whether it also deletes the group.
    std::map<std::pair<DWORD, std::int32_t>, bool> m_stopKinds;
    CBuyItemGrid* m_grid = nullptr;
    std::unique_ptr<QObject> m_keyWatch;
};

// The manager dialog's maker of the submitted buy pane.
[[nodiscard]] std::unique_ptr<IOrderManagerPane> MakeSubmittedBuyPane(const SSubmittedListParts& parts, CWnd* parent);
