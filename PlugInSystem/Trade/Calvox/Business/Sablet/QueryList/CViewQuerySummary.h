#pragma once

// The trade summary: one answer, never paged, asked again each time the window is shown.
#include "Business/Sablet/QueryList/CQueryListView.h"

class CViewQuerySummary final : public CQueryListMember<CViewQuerySummary> {
public:
    static const SQueryListForm kForm;
    CViewQuerySummary() : CQueryListMember(kForm) {}

    // Sends the query as it is; the rows already shown stay until the answer replaces them.
    void Refresh() override { SendQueryPage(); }

protected:
    void AddRequestFields(CRequestTable& request, const SQueryDates& dates, std::int64_t fundId) override;
    // Only an answer with a "market" column holds summary rows.
    [[nodiscard]] bool IsListed(int row) const override;
    [[nodiscard]] std::string FormatCell(int row, const std::string& field, std::string_view value) const override;
    void OnQueryAnswer(const TradeEventRecord& record) override;
    void OnShown() override { Refresh(); }
};
