#pragma once

// The generic fund query list (form 11007): one window class for fourteen read-only lists of
// the fund plug-in (OTC fund companies, accounts, codes, orders, trades and cooling-off orders,
// e-contracts and their check state, the risk level, on-exchange fund orders and trades of
// today and of past days). The menu path it is made for decides what it asks, which answer it
// shows, its columns, its date range, its colours and its export's title (FundListPaths).
//
// The OTC order list of a range that ends today shows the history (411808) with today's orders
// (410815) appended, whichever answer comes first; when today's orders fail, the history is
// shown alone. UI thread.
#include "Business/Mirelle/FundList/CFundListFrame.h"
#include "Business/Mirelle/FundList/FundListPaths.h"
#include "Common/Request/CTextTable.h"

#include <optional>
#include <string>
#include <utility>

class QDate;
class QDateEdit;

class CFundListDataView final : public CFundListFrame {
public:
    enum ControlId : int {
        kList = 11010,
        kCount = 11025,
        kRefresh = 11026,
        kOutput = 11027,
        kBeginLabel = 11037,
        kBeginDate = 11038,
        kEndLabel = 11039,
        kEndDate = 11040,
    };
    static constexpr const char* kDefaultPath = "\\基金\\场外基金\\基金开户信息\\基金公司";

    explicit CFundListDataView(std::string menuPath = kDefaultPath);

    void Refresh() override;
    ITradeBusiWnd* NewInstance() override;
    // The registration table's maker: the prototype keeps the row's path.
    static ITradeBusiWnd* MakePrototype(const char* menuPath, bool);

    [[nodiscard]] const CTextTable* GetDataTable() const override { return m_current; }
    // The range the pickers hold, yyyymmdd; nothing on a path without one.
    [[nodiscard]] std::optional<std::pair<int, int>> DateRange() const;
    void SetDateRange(const QDate& begin, const QDate& end);

protected:
    void BuildOwnControls() override;
    void OnCreated() override;
    [[nodiscard]] const char* ColumnPath() const override;
    [[nodiscard]] const char* ExportTitle() const override;
    [[nodiscard]] COLORREF RowColour(int tableRow) const override;
    void OnChannelEvent(const TradeEventRecord& record) override;
    void Layout(int cx, int cy) override;

    void OnFundCompaniesAnswer() override { FillWhen(EFundListPath::FundCompanies); }
    void OnFundAccountsAnswer() override { FillWhen(EFundListPath::FundAccounts); }
    void OnOtcFundListAnswer() override { FillWhen(EFundListPath::FundCodes); }
    void OnFundTradeHistoryAnswer() override { FillWhen(EFundListPath::FundTrades); }
    void OnCoolingOffOrdersAnswer() override { FillWhen(EFundListPath::CoolingOffOrders); }
    void OnRiskSurveyAnswer() override;
    void OnExchangeOrdersAnswer() override { FillWhen(EFundListPath::ExchangeOrders); }
    void OnExchangeTradesAnswer() override { FillWhen(EFundListPath::ExchangeTrades); }
    void OnExchangeOrderHistoryAnswer() override { FillWhen(EFundListPath::ExchangeOrderHistory); }
    void OnExchangeTradeHistoryAnswer() override { FillWhen(EFundListPath::ExchangeTradeHistory); }
    void OnEContractStatusAnswer() override;
    void OnFundOrderHistoryAnswer() override;
    void OnFundOrdersAnswer() override;

private:
    // Where the OTC order list stands between its two answers.
    struct SOrderMerge {
        bool awaitToday = false;   // the range ends today: 410815 was sent
        bool historyDone = false;  // 411808 answered (or failed)
        bool todayDone = false;    // 410815 answered (or failed)
        bool todayOk = false;      // 410815 answered with its rows
        bool todayFirst = false;   // today's answer came while the history was pending
    };

    void FillWhen(EFundListPath path);
    void FillList();
    void SendOrderQueries(const std::string& begin, const std::string& end);
    void LoadKeptFundList();
    void MergeTodaysOrders();
    void ShowOrdersWhenBothDone();
    void RequestCompaniesWhenNone();
    [[nodiscard]] bool IsListed(int row) const;

    const SFundListPath* m_paths = nullptr;  // null for a path the view does not serve
    const CTextTable* m_current = nullptr;
    CTextTable m_fundList{10};  // the kept fund list of the e-contract state list
    SOrderMerge m_merge;
    QDateEdit* m_begin = nullptr;
    QDateEdit* m_end = nullptr;
};
