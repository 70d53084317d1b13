/*
 * Declares a query view that adds only its form, request fields and cell texts to the shared list
 * view, and starts no query itself when shown.
 */
#pragma once

// Trade history over a chosen date range.
#include "Business/Sablet/QueryList/CQueryListView.h"

class CViewQueryDealHistory final : public CQueryListMember<CViewQueryDealHistory> {
public:
    static const SQueryListForm kForm;
    CViewQueryDealHistory() : CQueryListMember(kForm) {}

protected:
    void AddRequestFields(CRequestTable& request, const SQueryDates& dates, std::int64_t fundId) override;
    [[nodiscard]] std::string FormatCell(int row, const std::string& field, std::string_view value) const override;
};
