#pragma once

// The holdings list on the right of the bond order views: the rows of one answer table of the
// view's request part (bond positions in buy and sell mode, standard-bond holdings in the pledge
// modes and in the repo view), a watch column whose "☆" / "＋" link removes the row's security
// from or adds it to the watched list the trading server keeps, a pop-up menu that pins the
// watched rows to the top, exports and refreshes, and (order view only) a double click that
// hands the row to the order form.
//
// The view owns the list and its request part; it hands the list the table it fills from, and
// passes on the answers of the watched list. The list asks the request part for the watched
// list's updates. UI thread.
#include "Common/Records/SListColItem.h"
#include "Common/ReqData/STradeStockInterestItem.h"
#include "Common/TradeHelpers/IHoldDataHelper.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

class CBondDataReq;
class CMgListCtrlBase;
class CTableRowsModel;
class QPoint;

// Which view shows the list: the order view in buy or sell mode, in a pledge mode, or the repo
// view.
enum class EBondListMode { Trade, Pledge, Repo };

class CBondHoldingsList final : public CWidgetWnd, public IHoldDataHelper {
public:
    static constexpr int kListId = 1048;
    // The pop-up menu's commands (also accepted as WM_COMMAND).
    static constexpr int kCommandPinWatched = 32773;
    static constexpr int kCommandExport = 32771;
    static constexpr int kCommandRefresh = 32772;

    CBondHoldingsList(CBondDataReq& requests, EBondListMode mode);
    ~CBondHoldingsList() override;

    // Makes the window as a child of the view with the columns of the layout path (the order
    // view adds the watch column in front when the layout has none); false when it exists.
    bool Create(CWnd* parent, const std::string& layoutPath);

    // The table the rows come from (the request part's; not owned), null to forget it. The
    // list is emptied until Fill.
    void SetHoldingsTable(CTextTable* table);
    // Fills the rows from the table (the last page is in); in buy and sell mode the total market
    // value of the asset share is worked out first.
    void Fill();
    // The watched-list answer (kind 7001): the items replace the watched list and the marks are
    // redrawn. An answer that claims more items than it holds changes nothing.
    void OnStockInterestList(std::span<const BYTE> data);
    // The update's answer (kind 7002): a refusal is shown, a success reloads the watched list.
    void OnStockInterestUpdated(std::span<const BYTE> data);

    // The view's answers to a double click (the table row) and to the menu's refresh.
    std::function<void(int tableRow)> onRowChosen;
    std::function<void()> onRefresh;

    [[nodiscard]] CMgListCtrlBase* List() const { return m_list; }
    [[nodiscard]] const std::vector<STradeStockInterestItem>& WatchedList() const { return m_watched; }
    [[nodiscard]] bool WatchedPinned() const { return m_pinned; }
    [[nodiscard]] int WatchColumn() const { return m_watchColumn; }
    // The pop-up menu's entries as (command, text), in order; 0 is the separator.
    [[nodiscard]] std::vector<std::pair<int, std::string>> ContextMenuEntries() const;
    // The text a cell shows (model row, column).
    [[nodiscard]] std::string ShownText(int row, int column);

    // IHoldDataHelper
    CTextTable* GetHoldTable() override { return m_table; }
    double GetTotalAssets() override { return m_totalMarketValue; }
    int GetPriceUnit() override { return 1; }
    const char* GetShareholderCode(const char* market, std::int64_t customerId) override;
    ITradeBusiWndManager* GetManager() override;
    const std::vector<SListColItem>* GetColumnItems() override { return &m_columns; }
    std::array<BYTE, 16> GetExtraRecord() override { return {}; }
    double GetExtraValue() override { return 0.0; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void LoadColumns(const std::string& layoutPath);
    void SetupListControl();
    void RefreshWatchMarks();
    void UpdateTotalMarketValue();
    void ToggleWatch(int row, int column);
    void OnDoubleClick(int row);
    void ShowContextMenu(const QPoint& point);
    void RunCommand(int command);
    [[nodiscard]] std::string CellText(int tableRow, int column);
    [[nodiscard]] std::string PledgeCellText(const SListColItem& item, const std::string& value);
    [[nodiscard]] bool RowWatched(int tableRow) const;
    [[nodiscard]] bool IsDataRow(int tableRow) const;
    [[nodiscard]] std::string TableText(int tableRow, const char* column) const;

    CBondDataReq& m_requests;
    EBondListMode m_mode;
    CMgListCtrlBase* m_list = nullptr;
    std::unique_ptr<CTableRowsModel> m_model;
    std::vector<SListColItem> m_columns;
    CTextTable* m_table = nullptr;
    std::vector<STradeStockInterestItem> m_watched;
    int m_watchColumn = -1;
    int m_nameColumn = -1;
    bool m_pinned = false;
    double m_totalMarketValue = 0.0;
    std::map<int, std::string> m_names;  // per table row, with the name suffix
    std::string m_shareholderCode;
};
