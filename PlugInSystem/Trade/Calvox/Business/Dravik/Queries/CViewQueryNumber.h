#pragma once

// The allotment numbers of the investor's subscriptions in a date range ("\股票\新股申购\配号查询",
// form 5027). The first showing asks the server's date (410232), which sets the pickers to the
// 30 days before it and queries; Refresh asks 411518 page by page (100 rows, "poststr") from
// the pickers' dates, which are checked before every page, and lists the whole answer when the
// last page came. The "clearsno" column is not editable here: nothing would take the edit.
// UI thread.
#include "Business/Dravik/Views/CNewStockListView.h"

#include <array>

class CViewQueryNumber : public CNewStockListView {
public:
    static constexpr const char* kPath = "\\股票\\新股申购\\配号查询";
    static constexpr int kWindowDays = 30;

    CViewQueryNumber();

    void Refresh() override;
    ITradeBusiWnd* NewInstance() override { return new CViewQueryNumber; }
    [[nodiscard]] static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CViewQueryNumber; }
    [[nodiscard]] const char* ExportTitle() const override { return "配号查询"; }
    [[nodiscard]] std::array<unsigned, 2> RequestIds() const { return {m_systemDateId, m_numbersId}; }

protected:
    void OnAnswer(const TradeEventRecord& record) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnSystemDate(int date) override;
    [[nodiscard]] std::pair<COLORREF, COLORREF> RowColours() const override;

private:
    void QueryNumbers();

    unsigned m_numbersId = 0;
};
