/*
 * Lists allotment numbers for a date range, gathering the pages before it shows them. The first
 * showing asks the server's date, which sets the pickers and starts Refresh; later showings send
 * nothing by themselves. Refresh resets the paging once, then QueryNumbers and OnAnswer call each
 * other in turn until the last page arrives or one fails.
 */
#include "Business/Dravik/Queries/CViewQueryNumber.h"

#include "Business/Dravik/Requests/NewStockQueries.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Request/CRequestTable.h"

CViewQueryNumber::CViewQueryNumber()
    : CNewStockListView(kPath, {.place = EListPlace::BelowDateLabel, .datePickers = true, .resortOnFill = true})
{
    AddRequestKind(&m_numbersId, "请求配号信息超时！", "查询配号已提交，证券系统返回的原因：\r\n");
    AddRequestKind(&m_systemDateId, kSystemDateTimeout, kSystemDateRefusal);
}

void CViewQueryNumber::OnShowWindow(BOOL show, UINT status)
{
    CNewStockListView::OnShowWindow(show, status);
    if (show && !SystemDateAsked())
        QuerySystemDate();
}

void CViewQueryNumber::OnSystemDate(int date)
{
    if (const auto window = newstock_list::WindowBefore(date, kWindowDays))
        SetPickers(*window);
    Refresh();
}

void CViewQueryNumber::Refresh()
{
    BeginPages();
    QueryNumbers();
}

// Sends one page's request, and runs again for each page. Dates that fail the check or a missing
// account end the series here: nothing is sent, so no answer comes to fill the list.
void CViewQueryNumber::QueryNumbers()
{
    const auto dates = CheckedDates();
    SAccountInfo* account = CurrentAccount();
    if (!dates || account == nullptr)
        return;
    CRequestTable request("411518");
    request.BeginRow();
    request.AddField("strdate", std::to_string(dates->begin));
    request.AddField("enddate", std::to_string(dates->end));
    request.AddField("fundid", std::to_string(account->FundAccount(0)));
    request.AddField("stkcode", "");
    request.AddField("secuid", "");
    request.AddField("qryflag", "1");
    AddPageFields(request);
    request.EndRow();
    (void)SendQuery(request, &m_numbersId);
}

void CViewQueryNumber::OnAnswer(const TradeEventRecord& record)
{
    if (record.requestId == 0)
        return;
    if (TakeSystemDateAnswer(record))
        return;
    if (record.requestId != m_numbersId)
        return;
    // Must be cleared before the switch, since QueryNumbers puts the id of the next page into this
    // same member.
    m_numbersId = 0;
    switch (TakePage(record, "411518")) {
    case EPage::More: QueryNumbers(); break;
    case EPage::Complete: FillList(); break;
    case EPage::Failed: break;
    }
}

std::pair<COLORREF, COLORREF> CViewQueryNumber::RowColours() const
{
    return {kWhite, kBlack};
}
