/*
 * Declares a view without date range or row filter of its own; showing it leads straight to
 * Refresh, so each look starts a new query for the current account.
 */
#pragma once

// Today's fund flows, queried again each time the window is shown.
#include "Business/Sablet/QueryList/CQueryListView.h"

class CViewQueryFundsFlows final : public CQueryListMember<CViewQueryFundsFlows> {
public:
    static const SQueryListForm kForm;
    CViewQueryFundsFlows() : CQueryListMember(kForm) {}

protected:
    void AddRequestFields(CRequestTable& request, const SQueryDates& dates, std::int64_t fundId) override;
    [[nodiscard]] std::string FormatCell(int row, const std::string& field, std::string_view value) const override;
    [[nodiscard]] COLORREF RowTextColour(int row) const override;
    void OnShown() override { Refresh(); }
};
