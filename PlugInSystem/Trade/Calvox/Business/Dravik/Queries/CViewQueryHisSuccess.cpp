/*
 * Shows winning lots either as today's list or as a paged history, chosen by m_mode. The first
 * showing asks only for the server's date; its answer sets the pickers and starts Refresh, so the
 * lots are queried after the dates are known. OnAnswer matches each record to one of three pending
 * ids. In mode 0 two independent answers feed the same table, while in mode 1 each page may
 * trigger the next query until the last one fills the list.
 */
#include "Business/Dravik/Queries/CViewQueryHisSuccess.h"

#include "Business/Dravik/Requests/NewStockQueries.h"
#include "Business/Dravik/Requests/NewStockTexts.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Request/CRequestTable.h"
#include "Common/TradeHelpers/IssueTypeText.h"

namespace {

constexpr int kHistoryDays = 7;
constexpr int kTodayDays = 30;

// An empty cell gives '\0', so the text lookups get a character in every case.
char FirstOf(const std::string& value)
{
    return value.empty() ? '\0' : value[0];
}

}  // namespace

// The base receives the history path first, and SetMode then replaces it when the mode is 0.
CViewQueryHisSuccess::CViewQueryHisSuccess(int mode)
    : CNewStockListView(kHistoryPath, {.place = EListPlace::BelowDateLabel, .datePickers = true})
{
    SetMode(mode);
    AddRequestKind(&m_listId, "请求历史中签信息超时！", "查询历史中签已提交，证券系统返回的原因：\r\n");
    AddRequestKind(&m_systemDateId, kSystemDateTimeout, kSystemDateRefusal);
    AddRequestKind(&m_beijingId, "请求北交所中签信息超时！", "查询北交所中签已提交，证券系统返回的原因：\r\n");
}

// The mode is stored even when it is neither 0 nor 1. Such a value takes the 30 day window and the
// 411547 query, but does not ask the Beijing lots.
void CViewQueryHisSuccess::SetMode(int mode)
{
    if (mode == 1)
        SetMenuPath(kHistoryPath);
    else if (mode == 0)
        SetMenuPath(kTodayPath);
    m_mode = mode;
}

void CViewQueryHisSuccess::OnShowWindow(BOOL show, UINT status)
{
    CNewStockListView::OnShowWindow(show, status);
    if (show && !SystemDateAsked())
        QuerySystemDate();
}

void CViewQueryHisSuccess::OnSystemDate(int date)
{
    // If no window can be made from the date, the pickers keep what they hold and the query still
    // runs.
    if (const auto window = newstock_list::WindowBefore(date, m_mode == 1 ? kHistoryDays : kTodayDays))
        SetPickers(*window);
    Refresh();
}

void CViewQueryHisSuccess::Refresh()
{
    // Paging is reset here and not in QueryWinningLots, because that method runs again for each
    // following page and would otherwise start over.
    BeginPages();
    QueryWinningLots();
    if (m_mode == 0)
        QueryBeijingLots();
}

void CViewQueryHisSuccess::QueryWinningLots()
{
    const auto dates = CheckedDates();
    if (!dates)
        return;
    if (m_mode == 1) {
        const auto request = newstock_queries::WinningLotsRequest("411560", "");
        request->AddField("begindate", std::to_string(dates->begin));
        request->AddField("enddate", std::to_string(dates->end));
        // The page fields go into the row that WinningLotsRequest left open, so they must be added
        // before EndRow.
        AddPageFields(*request);
        request->EndRow();
        (void)SendQuery(*request, &m_listId);
    } else {
        const auto request = newstock_queries::WinningLotsRequest("411547", "");
        request->EndRow();
        (void)SendQuery(*request, &m_listId);
    }
}

void CViewQueryHisSuccess::QueryBeijingLots()
{
    const auto request = newstock_queries::WinningLotsRequest("411547", "B");
    request->EndRow();
    (void)SendQuery(*request, &m_beijingId);
}

void CViewQueryHisSuccess::OnAnswer(const TradeEventRecord& record)
{
    if (record.requestId == 0)
        return;
    if (record.requestId == m_listId) {
        // Cleared before the page is taken, because QueryWinningLots stores the next page's id in
        // the same member. Clearing it afterwards would lose that id and the next page would go
        // unrecognised.
        m_listId = 0;
        if (m_mode == 1) {
            switch (TakePage(record, "411560")) {
            case EPage::More: QueryWinningLots(); break;
            case EPage::Complete: FillList(); break;
            // A failed page ends the series: no further page is asked and the list is not
            // refilled.
            case EPage::Failed: break;
            }
        } else if (TakeAnswer(record, "411547", true)) {
            // Today's lots come in one answer: it asks no page. The Beijing rows may have come
            // first; the two answers join in the order they arrive, neither replaces the other.
            FillList();
        }
    } else if (TakeSystemDateAnswer(record)) {
        return;
    } else if (record.requestId == m_beijingId) {
        m_beijingId = 0;
        // Takes its rows the same way as the other 411547 answer, so whichever comes second
        // refills the list with both.
        if (TakeAnswer(record, "411547", true))
            FillList();
    }
}

std::string CViewQueryHisSuccess::FormatCell(int, const std::string& field, const std::string& value) const
{
    if (field == "issuetype")
        return GetIssueTypeText(FirstOf(value));
    if (field == "market")
        return MarketName(value);
    if (field == "status")
        return GetWinningLotStatusText(FirstOf(value));
    return value;
}

std::pair<COLORREF, COLORREF> CViewQueryHisSuccess::RowColours() const
{
    return {kButtonFace, kRed};
}
