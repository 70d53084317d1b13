#pragma once

// The order history over a chosen date range; its times carry two more digits than today's.
#include "Business/Sablet/QueryList/CQueryListView.h"

class CViewQueryOrderHistory final : public CQueryListMember<CViewQueryOrderHistory> {
public:
    static const SQueryListForm kForm;
    CViewQueryOrderHistory() : CQueryListMember(kForm) {}

protected:
    void AddRequestFields(CRequestTable& request, const SQueryDates& dates, std::int64_t fundId) override;
    [[nodiscard]] std::string FormatCell(int row, const std::string& field, std::string_view value) const override;
};
