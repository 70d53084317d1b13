#pragma once

// The winning allotments that still await payment ("\股票\新股申购\新股申购待缴款查询", form 5024),
// with the red funds line that puts the available funds beside the amount won and the amount
// still to pay. Every showing and Refresh ask the funds (410502) and the winning lots of the
// window (411560, page by page); only lots of status '0' are listed and counted. The window is
// the 30 days before today by the local clock until the server's date (410232, asked at the
// first showing) arrives; the next Refresh then uses the 30 days before that date. Amounts are
// summed in cents. UI thread.
#include "Business/Dravik/Views/CNewStockListView.h"

#include <array>
#include <cstdint>

class CViewQueryWaitPay : public CNewStockListView {
public:
    static constexpr const char* kPath = "\\股票\\新股申购\\新股申购待缴款查询";
    static constexpr int kWindowDays = 30;

    CViewQueryWaitPay();

    void Refresh() override;
    ITradeBusiWnd* NewInstance() override { return new CViewQueryWaitPay; }
    [[nodiscard]] static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CViewQueryWaitPay; }
    [[nodiscard]] const char* ExportTitle() const override { return "新股申购待缴款查询"; }
    [[nodiscard]] std::array<unsigned, 3> RequestIds() const { return {m_listId, m_fundsId, m_systemDateId}; }
    [[nodiscard]] const newstock_list::SDateWindow& Window() const { return m_window; }

protected:
    void OnAnswer(const TradeEventRecord& record) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnSystemDate(int date) override;
    [[nodiscard]] bool IsListed(int row) const override;
    [[nodiscard]] std::string FormatCell(int row, const std::string& field, const std::string& value) const override;
    [[nodiscard]] std::pair<COLORREF, COLORREF> RowColours() const override;

private:
    void QueryWinningLots();
    void OnFundsAnswer(const TradeEventRecord& record);
    void SumListedLots();
    void ShowFundsLine();

    newstock_list::SDateWindow m_window;
    std::int64_t m_fundsCents = 0;
    std::int64_t m_wonCents = 0;
    std::int64_t m_unpaidCents = 0;  // won and not yet paid, over the listed lots
    unsigned m_fundsId = 0;
    unsigned m_listId = 0;
};
