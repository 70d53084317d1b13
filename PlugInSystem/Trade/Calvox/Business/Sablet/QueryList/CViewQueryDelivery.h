#pragma once

// Delivery notes over a chosen date range, in one currency or all of them. Its server pages
// differently: it asks again while each answer adds a row, so the query ends with an answer
// that adds none; a new query starts with a new table.
#include "Business/Sablet/QueryList/CQueryListView.h"

class CViewQueryDelivery final : public CQueryListMember<CViewQueryDelivery> {
public:
    static const SQueryListForm kForm;
    CViewQueryDelivery() : CQueryListMember(kForm) {}

    void Refresh() override;

protected:
    void AddRequestFields(CRequestTable& request, const SQueryDates& dates, std::int64_t fundId) override;
    [[nodiscard]] bool IsListed(int row) const override;
    // Every value as received, also of the rows the currency hides.
    [[nodiscard]] bool ExportsRow(int) const override { return true; }
    [[nodiscard]] COLORREF RowTextColour(int row) const override;
    void SendQueryPage() override;
    void OnQueryAnswer(const TradeEventRecord& record) override;
};
