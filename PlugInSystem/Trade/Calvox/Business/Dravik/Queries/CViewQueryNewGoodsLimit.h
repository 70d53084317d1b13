#pragma once

// The investor's subscription quotas as the counter answers them ("\股票\新股申购\新股申购额度查询",
// form 5030, list 5011): every showing and Refresh ask 410610, and each answer replaces the
// list, one row per answer row. Only the market code is shown by its name. UI thread.
#include "Business/Dravik/Views/CNewStockListView.h"

class CViewQueryNewGoodsLimit : public CNewStockListView {
public:
    static constexpr const char* kPath = "\\股票\\新股申购\\新股申购额度查询";
    static constexpr int kList = 5011;

    CViewQueryNewGoodsLimit();

    void Refresh() override;
    ITradeBusiWnd* NewInstance() override { return new CViewQueryNewGoodsLimit; }
    [[nodiscard]] static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CViewQueryNewGoodsLimit; }
    [[nodiscard]] const char* ExportTitle() const override { return "新股申购额度查询"; }
    [[nodiscard]] unsigned RequestId() const { return m_quotaId; }

protected:
    void OnAnswer(const TradeEventRecord& record) override;
    void OnShowWindow(BOOL show, UINT status) override;
    [[nodiscard]] std::string FormatCell(int row, const std::string& field, const std::string& value) const override;
    [[nodiscard]] std::pair<COLORREF, COLORREF> RowColours() const override;

private:
    unsigned m_quotaId = 0;
};
