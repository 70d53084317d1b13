#pragma once

// Today's new issues the investor may subscribe to ("\股票\新股申购\可申购新股查询", form 5026),
// each with the investor's quota for its market. Every showing and Refresh ask the quotas
// (410610) and the issues (411549); issues flagged chkmktvalueflag "0" are not listed. The
// "quota" column is no answer column: it is read from the quotas when its cell is drawn, so an
// issue list that comes before the quotas shows the earlier quotas until the list is redrawn.
// UI thread.
#include "Business/Dravik/Requests/SubscribeRules.h"
#include "Business/Dravik/Views/CNewStockListView.h"

#include <array>

class CViewNewGoodsCanBuy : public CNewStockListView {
public:
    static constexpr const char* kPath = "\\股票\\新股申购\\可申购新股查询";

    CViewNewGoodsCanBuy();

    void Refresh() override;
    ITradeBusiWnd* NewInstance() override { return new CViewNewGoodsCanBuy; }
    [[nodiscard]] static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CViewNewGoodsCanBuy; }
    [[nodiscard]] const char* ExportTitle() const override { return "可申购新股查询"; }

    [[nodiscard]] const subscribe_rules::SQuotas& Quotas() const { return m_quotas; }
    [[nodiscard]] std::array<unsigned, 2> RequestIds() const { return {m_quotaId, m_listId}; }

protected:
    void OnAnswer(const TradeEventRecord& record) override;
    void OnShowWindow(BOOL show, UINT status) override;
    [[nodiscard]] bool IsListed(int row) const override;
    [[nodiscard]] std::string FormatCell(int row, const std::string& field, const std::string& value) const override;
    [[nodiscard]] std::pair<COLORREF, COLORREF> RowColours() const override;

private:
    subscribe_rules::SQuotas m_quotas;
    unsigned m_quotaId = 0;
    unsigned m_listId = 0;
};
