#pragma once

// The shareholder accounts of the current fund account, queried again each time the window is
// shown; the main account of a market is marked, markets show by name, every row is blue.
#include "Business/Sablet/QueryList/CQueryListView.h"

class CShareHolderQuery final : public CQueryListMember<CShareHolderQuery> {
public:
    static const SQueryListForm kForm;
    static constexpr const char* kMainMark = "（主）";
    CShareHolderQuery() : CQueryListMember(kForm) {}

protected:
    void AddRequestFields(CRequestTable& request, const SQueryDates& dates, std::int64_t fundId) override;
    [[nodiscard]] std::string FormatCell(int row, const std::string& field, std::string_view value) const override;
    [[nodiscard]] COLORREF RowTextColour(int row) const override;
    void OnShown() override { Refresh(); }
};
