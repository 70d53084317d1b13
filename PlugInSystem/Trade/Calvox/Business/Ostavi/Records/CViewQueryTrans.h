#pragma once

// The transfer record list ("\股票\银证业务\转账查询", form 6002): the current fund account's
// transfers and balance queries (410608, always asked for every currency) filtered by the
// currency box on the client, with their serials, times and states; the list's column layout
// is the one stored for the path. Each showing, currency change, "查询" and refresh ask
// again. The export holds the rows the list shows. UI thread.
#include "Business/Ostavi/Views/COstaviView.h"
#include "Common/Records/SListColItem.h"
#include "Common/Request/CTextTable.h"

#include <memory>
#include <string>
#include <vector>

class CMgListCtrlBase;
class CTableRowsModel;
class QComboBox;
class QLineEdit;
class CColumnSumLine;
class QPoint;
class QPushButton;

class CViewQueryTrans final : public COstaviView {
public:
    enum ControlId : int {
        kCurrencyCaption = 6013,
        kCurrency = 6006,
        kQuery = 6012,
        kExport = 6016,
        kCount = 6017,
        kList = 6018,
        kSumLine = 6019,  // the sums of the columns chosen in the sum dialog
    };
    static constexpr int kCommandExport = 32771;
    static constexpr int kCommandSum = 32772;
    static constexpr int kCommandRefresh = 32773;
    static constexpr const char* kPath = "\\股票\\银证业务\\转账查询";
    static constexpr const char* kPlaceholderText = "没有相应的查询信息！";
    static constexpr const char* kExportName = "转账查询";

    CViewQueryTrans();
    ~CViewQueryTrans() override;

    void Refresh() override { Query(); }
    ITradeBusiWnd* NewInstance() override { return new CViewQueryTrans; }
    // Tab walks the form's stops.
    BOOL PreTranslateMessage(MSG* msg) override;
    [[nodiscard]] static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CViewQueryTrans; }

    // The list's cell of a table row (0 the titles, -1 the placeholder).
    [[nodiscard]] std::string CellText(int tableRow, int column) const;
    // 32771 exports, 32772 runs the sum dialog and sets the sum line under the list, 32773
    // refreshes; FALSE for other commands.
    BOOL RunListCommand(int command);
    void ShowListMenu(const QPoint& global);

    [[nodiscard]] CMgListCtrlBase* List() const { return m_list; }
    [[nodiscard]] const CTextTable& Records() const { return m_records; }
    [[nodiscard]] unsigned QueryId() const { return m_queryId; }

protected:
    void BuildForm() override;
    [[nodiscard]] std::vector<unsigned*> PendingIds() override { return {&m_queryId}; }
    void OnAnswer(const TradeEventRecord& record) override;
    void OnRefusal(const TradeEventRecord& record) override;
    void OnTimeout(const TradeEventRecord& record) override;
    void OnShowWindow(BOOL show, UINT status) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Query();
    void FillList();
    void UpdateSumLine();
    void Export();
    [[nodiscard]] std::string ExportCellText(int row, int column) const;

    std::vector<SListColItem> m_columns;
    CTextTable m_records{10};
    std::vector<int> m_shownRows;  // the table rows the list shows, in order
    unsigned m_queryId = 0;
    std::unique_ptr<CTableRowsModel> m_model;
    QComboBox* m_currency = nullptr;
    QPushButton* m_query = nullptr;
    QPushButton* m_export = nullptr;
    QLineEdit* m_count = nullptr;
    CMgListCtrlBase* m_list = nullptr;
    std::unique_ptr<CColumnSumLine> m_sumLine;
};
