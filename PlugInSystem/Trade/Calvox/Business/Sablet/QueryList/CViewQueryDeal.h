#pragma once

// Today's trades: the ordinary trades of the day only, queried again each time the window is
// shown.
#include "Business/Sablet/QueryList/CQueryListView.h"

class CViewQueryDeal final : public CQueryListMember<CViewQueryDeal> {
public:
    static const SQueryListForm kForm;
    CViewQueryDeal() : CQueryListMember(kForm) {}

protected:
    void AddRequestFields(CRequestTable& request, const SQueryDates& dates, std::int64_t fundId) override;
    [[nodiscard]] bool IsListed(int row) const override;
    [[nodiscard]] std::string FormatCell(int row, const std::string& field, std::string_view value) const override;
    void OnShown() override;
};
