#pragma once

// The holdings list the order views of the stock and the fund plug-in show beside their form:
// one row per holding with a watch mark that adds the stock to or removes it from the watched
// list the trading server keeps. A double click hands the row's code to the owning view
// ("WM_LISTCTRL_DBLCLK": wParam the holdings table's row, lParam a message text the receiver
// frees). It fetches funds, positions and the watched list through its own request part and
// gives the shared holdings cell texts what they read. The owner gives it the manager and
// how its columns are found (the settings' layouts live above this library); the options
// cover what differs between the plug-ins. Under the list a sum line shows the totals of the
// columns the investor chose in the sum dialog ("汇总"). UI thread.
#include "Common/Records/SListColItem.h"
#include "Common/ReqData/CReqData.h"
#include "Common/TradeHelpers/HoldingsRules.h"
#include "Common/TradeHelpers/IHoldDataHelper.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <functional>

#include <memory>
#include <string>
#include <vector>

class CTableRowsModel;
class CColumnSumLine;
class CMgListCtrlBase;
class QPoint;

// What the owning plug-in chooses; the defaults are the stock order views'.
struct SViewListOptions {
    // The title the export is saved under.
    std::string exportTitle = "股份查询";
    // The context menu offers the column sums ("汇总(H)").
    bool columnSums = true;
    // "输出" is disabled while the holdings answer has no data rows.
    bool exportNeedsRows = false;
};

class CViewList final : public CWidgetWnd, public CReqData, public IHoldDataHelper {
public:
    static constexpr int kListId = 1000;
    // The line under the list with the sums of the columns chosen in the sum dialog; hidden
    // while none is chosen.
    static constexpr int kSumLineId = 1001;
    // The context menu's commands (also accepted as WM_COMMAND).
    static constexpr int kCommandPinWatched = 32778;
    static constexpr int kCommandExport = 32771;
    static constexpr int kCommandColumnSums = 32773;
    static constexpr int kCommandRefresh = 32772;

    CViewList();
    ~CViewList() override;

    // The column set before the watch column: loaded at creation and after a column re-order.
    using ColumnLoader = std::function<std::vector<SListColItem>()>;

    // Before the window is made: the owning view's menu path chooses the rows, the watch
    // column and the column dialogs; the loader the columns.
    void SetOwnerPath(std::string path) { m_ownerPath = std::move(path); }
    [[nodiscard]] const std::string& OwnerPath() const { return m_ownerPath; }
    void SetColumnLoader(ColumnLoader loader) { m_loadColumns = std::move(loader); }
    void SetOptions(SViewListOptions options) { m_options = std::move(options); }
    // Makes the window as a child of the owning view; false when it exists already.
    bool Create(CWnd* parent, ITradeBusiWndManager* manager);
    // Starts over: funds, the first page of the positions and the watched list.
    void RefreshData();

    [[nodiscard]] CMgListCtrlBase* List() const { return m_list; }
    [[nodiscard]] const std::vector<STradeStockInterestItem>& WatchedList() const { return m_watched; }
    [[nodiscard]] bool WatchedPinned() const { return m_pinned; }
    // The context menu's entries as (command, text), in order.
    [[nodiscard]] std::vector<std::pair<int, std::string>> ContextMenuEntries() const;
    // Whether the context menu's "输出" can be chosen now.
    [[nodiscard]] bool ExportEnabled() const;
    // Runs a context menu command as if it were chosen.
    void RunCommand(int command);

    // IHoldDataHelper
    CTextTable* GetHoldTable() override { return m_positionDetailTable.get(); }
    double GetTotalAssets() override { return m_totalMarketValue; }
    int GetPriceUnit() override { return 1; }
    const char* GetShareholderCode(const char* market, std::int64_t customerId) override;
    ITradeBusiWndManager* GetManager() override;
    const std::vector<SListColItem>* GetColumnItems() override { return &m_columns; }
    std::array<BYTE, 16> GetExtraRecord() override { return {}; }
    double GetExtraValue() override { return 0.0; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnFundsAnswer() override;
    void OnPositionDetailAnswer() override;
    void OnStockInterestList(std::span<const BYTE> data) override;
    void OnStockInterestUpdated(std::span<const BYTE> data) override;

private:
    void LoadColumns();
    void SetupListControl();
    void FillRows();
    void RefreshWatchMarks();
    void PruneWatchedList();
    void ToggleWatch(int row, int column);
    void OnDoubleClick(int row);
    void ShowContextMenu(const QPoint& point);
    void Export();
    void ChangeColumnOrder();
    // The sum columns the central plug-in keeps for the owner path, then the sum line.
    void ReadSumColumns();
    void UpdateSumLine();
    [[nodiscard]] std::string CellText(int tableRow, int column);
    [[nodiscard]] bool RowWatched(int tableRow) const;
    [[nodiscard]] std::string TableText(int tableRow, const char* column) const;

    CMgListCtrlBase* m_list = nullptr;
    std::unique_ptr<CColumnSumLine> m_sumLine;
    std::unique_ptr<CTableRowsModel> m_model;
    std::string m_ownerPath;
    ColumnLoader m_loadColumns;
    SViewListOptions m_options;
    bool m_prunePending = false;  // a watched list arrived while holdings pages were coming
    std::vector<SListColItem> m_columns;
    std::vector<STradeStockInterestItem> m_watched;
    int m_watchColumn = -1;
    int m_nameColumn = -1;
    bool m_pinned = false;
    std::vector<std::string> m_names;  // per table row, with the name suffix
    std::string m_shareholderCode;
};
