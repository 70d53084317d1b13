#pragma once

// The investor's winning allotments, one class for two windows told apart by the mode: mode 0
// today's ("\股票\新股申购\中签查询": 411547 in one answer, then the Beijing exchange's 411547
// with market "B", whose rows join the list behind the others, pickers 30 days back) and mode
// 1 the history ("\股票\新股申购\历史中签查询": 411560 page by page between the pickers' dates,
// 7 days back). The first showing asks the server's date (410232), which sets the pickers and
// queries. UI thread.
#include "Business/Dravik/Views/CNewStockListView.h"

#include <array>

class CViewQueryHisSuccess : public CNewStockListView {
public:
    static constexpr const char* kTodayPath = "\\股票\\新股申购\\中签查询";
    static constexpr const char* kHistoryPath = "\\股票\\新股申购\\历史中签查询";

    explicit CViewQueryHisSuccess(int mode = 1);

    // 1 the history, 0 today's; another value keeps the path.
    void SetMode(int mode);
    [[nodiscard]] int Mode() const { return m_mode; }

    void Refresh() override;
    ITradeBusiWnd* NewInstance() override { return new CViewQueryHisSuccess(m_mode); }
    // The registration row's flag is the mode.
    [[nodiscard]] static ITradeBusiWnd* MakePrototype(const char*, bool history)
    {
        return new CViewQueryHisSuccess(history ? 1 : 0);
    }
    [[nodiscard]] const char* ExportTitle() const override { return m_mode == 1 ? "历史中签查询" : "中签查询"; }
    [[nodiscard]] std::array<unsigned, 3> RequestIds() const { return {m_listId, m_systemDateId, m_beijingId}; }

protected:
    void OnAnswer(const TradeEventRecord& record) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnSystemDate(int date) override;
    [[nodiscard]] std::string FormatCell(int row, const std::string& field, const std::string& value) const override;
    [[nodiscard]] std::pair<COLORREF, COLORREF> RowColours() const override;

private:
    void QueryWinningLots();
    void QueryBeijingLots();

    int m_mode = 1;
    unsigned m_listId = 0;
    unsigned m_beijingId = 0;
};
