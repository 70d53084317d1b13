#pragma once

// The fund-flow statement over a chosen date range, in one currency or all of them.
#include "Business/Sablet/QueryList/CQueryListView.h"

class CViewQueryStatement final : public CQueryListMember<CViewQueryStatement> {
public:
    static const SQueryListForm kForm;
    CViewQueryStatement() : CQueryListMember(kForm) {}

protected:
    void AddRequestFields(CRequestTable& request, const SQueryDates& dates, std::int64_t fundId) override;
    // The currency chosen now: the list and the export follow the box.
    [[nodiscard]] bool IsListed(int row) const override;
    [[nodiscard]] std::string FormatCell(int row, const std::string& field, std::string_view value) const override;
    [[nodiscard]] COLORREF RowTextColour(int row) const override;
};
