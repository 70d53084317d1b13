#pragma once

// Today's orders: every order of the day, queried again each time the window is shown; a
// double click on an order cancels it after the investor confirms.
#include "Business/Sablet/QueryList/CQueryListView.h"

class CViewQueryOrder final : public CQueryListMember<CViewQueryOrder> {
public:
    static const SQueryListForm kForm;
    static constexpr const char* kCancelTimeoutText = "撤销委托请求超时！";
    static constexpr const char* kCancelErrorPrefix = "撤销委托请求已提交，证券系统返回的原因：";
    static constexpr const char* kCancelSentText = "撤销委托请求已提交";
    CViewQueryOrder() : CQueryListMember(kForm) {}

    BOOL Create(IView* host) override;
    void Close() override;
    void Refresh() override;
    // The cancel of one row of the answer table: confirmation, then 410413.
    void CancelOrder(int row);
    [[nodiscard]] unsigned CancelId() const { return m_cancelId; }

protected:
    void AddRequestFields(CRequestTable& request, const SQueryDates& dates, std::int64_t fundId) override;
    [[nodiscard]] std::string FormatCell(int row, const std::string& field, std::string_view value) const override;
    void SendQueryPage() override;
    bool OnOwnEvent(const TradeEventRecord& record) override;
    void OnShowWindow(BOOL show, UINT status) override;

private:
    unsigned m_cancelId = 0;
};
