#pragma once

// The funds and positions view: a band with one line of funds per currency over the account's
// holdings list, with a column of buttons (refresh, export, cost change, buy, sell) and the
// record count on the right. The holdings list lists the holdings of the listed markets, marks
// the stocks the investor pinned on the server's watched-stock list (a link cell toggles the
// pin; pinned rows may be sorted first), and lets the investor type a new cost price, which
// is sent once confirmed. Buy, sell and the conditional sell open the order windows of the
// view's menu path with the row's code. UI thread.
#include "Business/Sablet/FundGoods/FundGoodsRules.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Common/Records/SListColItem.h"
#include "Common/ReqData/CReqData.h"
#include "Common/ReqData/STradeStockInterestItem.h"
#include "Common/TradeHelpers/IHoldDataHelper.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CMgListCtrlBase;
class CTableRowsModel;
class QAbstractButton;
class QFontMetrics;
class QLabel;
class QPainter;
class QPoint;
struct TradeEventRecord;

class CViewQueryFundGoods final : public CWidgetWnd, public ITradeBusiWnd, public IHoldDataHelper, public CReqData {
public:
    static constexpr int kFormId = 1002;
    static constexpr int kListId = 1009;
    static constexpr int kRefreshButtonId = 1028;
    static constexpr int kOutputButtonId = 1029;
    static constexpr int kCostButtonId = 1030;
    static constexpr int kBuyButtonId = 1031;
    static constexpr int kSellButtonId = 1032;
    static constexpr int kCountTitleId = 1064;
    static constexpr int kCountId = 1056;
    // The cost reset the cost edit sends.
    static constexpr const char* kCostResetFunction = "410450";
    // Menu 1011's commands (also taken as WM_COMMAND).
    static constexpr int kCommandRefresh = 32771;
    static constexpr int kCommandBuy = 32772;
    static constexpr int kCommandSell = 32773;
    static constexpr int kCommandExport = 32778;
    static constexpr int kCommandConditionalSell = 32783;
    static constexpr int kCommandPinOnTop = 32784;
    static constexpr int kConditionalEdition = 3;
    static constexpr const char* kExportTitle = "资金股份查询";

    explicit CViewQueryFundGoods(std::string menuPath = kFundGoodsStockPath);
    ~CViewQueryFundGoods() override;

    // The registration table's maker: a flagged row's prototype keeps the row's path.
    static ITradeBusiWnd* MakePrototype(const char* menuPath, bool keepsPath);

    // ITradeBusiWnd, in its slot order
    void* QueryInterface(int id) override;
    BOOL Create(IView* host) override;
    void Close() override;
    HWND GetHwnd() override { return GetSafeHwnd(); }
    void Refresh() override;
    ITradeBusiWnd* NewInstance() override { return new CViewQueryFundGoods(m_menuPath); }
    BOOL PreTranslateMessage(MSG* msg) override;
    void Reserved7(void*, void*) override {}

    // IHoldDataHelper, in its slot order
    CTextTable* GetHoldTable() override;
    double GetTotalAssets() override { return m_rmbReferenceValue; }
    int GetPriceUnit() override { return -1; }
    const char* GetShareholderCode(const char* market, std::int64_t customerId) override;
    ITradeBusiWndManager* GetManager() override;
    const std::vector<SListColItem>* GetColumnItems() override { return &m_columns; }
    std::array<BYTE, 16> GetExtraRecord() override { return {}; }
    double GetExtraValue() override { return 0.0; }

    // The list's text of a holdings row's cell (table row, column).
    [[nodiscard]] std::string GetCellText(int tableRow, int column) const;
    [[nodiscard]] bool IsStockPinned(std::string_view market, std::string_view code) const;
    [[nodiscard]] int IsRowStockPinned(int listRow) const;
    void SendCostReset(int listRow, const std::string& text);

    // The band's lines (the shown funds rows' seven texts), as the next paint draws them; this
    // also takes the RMB line's reference market value for the asset shares.
    [[nodiscard]] std::vector<FundBandTexts> BandLines();
    // The band's texts as shown, line by line, each line's seven in order (hidden ones unused).
    [[nodiscard]] const std::vector<QLabel*>& BandLabels() const { return m_bandLabels; }
    // The band's seven column widths in pixels.
    [[nodiscard]] std::array<int, kBandTextCount> BandColumnWidths(const QFontMetrics& metrics) const;
    // The context menu's entries as (command, text), 0 for a separator.
    [[nodiscard]] std::vector<std::pair<int, std::string>> ContextMenuEntries() const;

    [[nodiscard]] const std::string& MenuPath() const { return m_menuPath; }
    [[nodiscard]] CMgListCtrlBase* List() const { return m_list; }
    [[nodiscard]] const CTextTable& FundsTable() const { return *m_funds; }
    [[nodiscard]] const std::vector<STradeStockInterestItem>& PinnedStocks() const { return m_pinned; }
    [[nodiscard]] bool PinnedOnTop() const { return m_pinOnTop; }
    // The table row of a list row, -1 for none.
    [[nodiscard]] int TableRowOf(int listRow) const;
    [[nodiscard]] int CostColumn() const;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;

    void OnPositionDetailAnswer() override;
    void OnStockInterestList(std::span<const BYTE> data) override;
    void OnStockInterestUpdated(std::span<const BYTE> data) override;

private:
    void BuildForm();
    void SetupList();
    void OnTradeEvent(WPARAM wParam, LPARAM lParam);
    void OnOwnAnswer(const TradeEventRecord& record);
    void OnOwnTimeout(unsigned requestId);
    void SendMaxDrawRequest();
    void Relayout();
    // Sets the band's texts where they go on the view's width; answers the band's height.
    int PlaceBand();
    void PaintView(QPainter& painter);
    [[nodiscard]] std::vector<int> ShownRows() const;
    [[nodiscard]] int Sp(int length) const;

    void FillHoldingsList();
    [[nodiscard]] bool IsTableRowPinned(int tableRow) const;
    void UpdatePinMarks();
    void UnpinUnheldStocks();
    void TogglePin(int listRow, int column);
    void TogglePinOnTop();
    void RecordCostEdit(int listRow);
    void StartCostEdit();
    void OnCostEditEnd(int listRow, const std::string& text);

    void Jump(EFundJump jump, int listRow);
    [[nodiscard]] int SelectedRow() const;
    void ShowContextMenu(const QPoint& point);
    void RunCommand(int command);
    void Export();
    [[nodiscard]] std::string HoldingText(int tableRow, const char* column) const;

    std::string m_menuPath;
    std::vector<SListColItem> m_columns;
    std::unique_ptr<CTextTable> m_funds;
    std::unique_ptr<CTextTable> m_maxDraw;
    unsigned m_fundQueryId = 0;
    unsigned m_maxDrawId = 0;
    unsigned m_costResetId = 0;
    double m_rmbReferenceValue = 0.0;
    bool m_holdingsArrived = false;   // the base's table is empty, not absent, after a refresh
    bool m_watchListArrived = false;  // the watched list was read since the last refresh

    std::unique_ptr<CTableRowsModel> m_model;
    CMgListCtrlBase* m_list = nullptr;
    std::vector<QAbstractButton*> m_buttons;  // in the column's order
    QLabel* m_countTitle = nullptr;
    QLabel* m_count = nullptr;
    std::vector<QLabel*> m_bandLabels;

    std::vector<STradeStockInterestItem> m_pinned;
    // By table row, whether its stock is pinned: the sort asks for every row on every click.
    std::vector<char> m_pinnedRows;
    int m_pinColumn = -1;  // none: no links are drawn
    int m_costColumn = -1;
    int m_nameColumn = -1;
    bool m_pinOnTop = false;
    std::map<int, std::string> m_names;      // by table row, with the name suffix
    std::map<int, std::string> m_costTexts;  // by table row: what the cost cell shows instead
    int m_editRow = -1;
    float m_oldCost = 0.0F;
    std::string m_shareholderCode;
};
