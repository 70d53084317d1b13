#pragma once

// The submitted sell-group grid, the upper pane of the manager dialog's sell tab: the sell
// groups on the conditional-order server with their run state, quantities, submit time and the
// server's failure reports. Groups are viewed, stopped, restarted, deleted on the server and
// copied from here, and the one-key stop and restart started. It is the server's client for
// its own stops and restarts. UI thread.
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesOrderManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Lists/BuyGroupSelection.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupGridSort.h"
#include "Business/Pentrix/ConditionalOrder/Lists/SubmittedSellRows.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CBuyItemGrid.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CPrepareSellPolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CSellGroupRows.h"
#include "Business/Pentrix/ConditionalOrder/Windows/IOrderManagerPane.h"
#include "Business/Pentrix/ConditionalOrder/Windows/OrderManagerMessages.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <QRect>

#include <functional>
#include <optional>
#include <vector>

class CSellGridKeyWatch;

struct SSubmittedSellSeams {
    SSellListSeams editors;
    // The view's server group list holds the group without the deleted mark; empty: it does.
    std::function<bool(std::int32_t groupId)> listedOnServer;
    // The submit date and time of the view's server record of the group; empty or none: the group's own.
    std::function<submitted_sell::SubmitStamp(std::int32_t groupId)> serverSubmitStamp;
    // The date of the downloaded market static data.
    std::function<DWORD()> staticDataDate;
    // Where "WM_MultiRefresh_GroupStatus" goes: the conditional-order view.
    std::function<HWND()> viewWindow;
    // The view's group status window for a group.
    std::function<void(DWORD tradeDate, std::int32_t groupId)> showGroupStatus;
};

// The places of the seven buttons and the grid for a client area.
struct SSellPolicyWndLayout {
    std::array<QRect, 5> left;   // 查看, 停止, 重启, 删除, 另存
    std::array<QRect, 2> right;  // 一键停止, 一键重启
    QRect grid;
    QRect titleBand;
};
[[nodiscard]] SSellPolicyWndLayout LayOutSellPolicyWnd(const QRect& client, int dpi);

class CSellPolicyWnd final : public CWidgetWnd,
                             public CRichesOrderManagerEx,
                             public IOrderManagerPane,
                             private IBuyItemGridOwner {
public:
    enum ControlId : int {
        kView = 100000,
        kStop = 100001,
        kRestart = 100002,
        kDelete = 100003,
        kSaveAs = 100004,
        kOneKeyStop = 10004,
        kOneKeyRestart = 10005,
        kGrid = 1463,
    };

    CSellPolicyWnd(SPreparedListParts parts, SSubmittedSellSeams seams = {});
    ~CSellPolicyWnd() override;

    bool Create(CWnd* managerDialog);

    // IOrderManagerPane
    CWnd* Window() override { return this; }
    void ClearList() override;
    void Reload() override { ReloadList(); }
    [[nodiscard]] int RowCount() const override { return m_rows.Count(); }
    void LocateGroup(DWORD tradeDate, std::int32_t groupId) override;
    void DeleteOnline(DWORD tradeDate, std::int32_t groupId) override;
    void UpdateOneKeyButtons() override { UpdateButtons(); }

    void SortByColumn(int column, bool toggle);
    // A mouse press on a data row; with Ctrl, Shift, Alt and A held the status window opens too.
    void OnRowPressed(int row, bool statusChord);

    [[nodiscard]] CBuyItemGrid* GroupGrid() const { return m_grid; }
    [[nodiscard]] const SPolicyGroup* GroupOfRow(int row) const;
    [[nodiscard]] std::optional<SGroupKey> PendingDelete() const { return m_pendingDelete; }
    [[nodiscard]] const SSellPolicyWndLayout& Layout() const { return m_layout; }

protected:
    void OnStopPolicyGroupReply(std::span<const BYTE> answer) override;
    void OnRestartPolicyGroupReply(std::span<const BYTE> answer) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    class Canvas;
    friend class Canvas;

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
    void OnView();
    void OnStop();
    void OnRestart();
    void OnDelete();
    void OnSaveAs();
    void PlaceControls();
    void PostRefresh(std::span<const BYTE> answer);
    void Tip(const std::string& text);
    [[nodiscard]] const SPolicyGroup* SelectedGroup() const;
    [[nodiscard]] submitted_sell::SubmitStamp StampOf(const SPolicyGroup& group) const;
    [[nodiscard]] std::string NoteOf(const SPolicyGroup& group) const;
    [[nodiscard]] std::string TooltipOf(int row, int col) const;

    SPreparedListParts m_parts;
    SSubmittedSellSeams m_seams;
    CSellGroupRows m_rows;
    SGroupGridSort m_sort;
    bool m_locating = false;
    // The stop-and-delete sent and not yet answered; its answer alone takes the delete branch.
    std::optional<SGroupKey> m_pendingDelete;
    CBuyItemGrid* m_grid = nullptr;
    CSellGridKeyWatch* m_keys = nullptr;
    SSellPolicyWndLayout m_layout;
};
