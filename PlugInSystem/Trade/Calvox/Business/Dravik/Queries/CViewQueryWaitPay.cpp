/*
 * Lists the lots awaiting payment and compares their total with the available funds. Refresh sends
 * the funds query and the first page of lots together, and their answers may arrive in either
 * order. Each completed answer updates its own totals and redraws the funds line from the shared
 * cent counters, so the line is complete once both have come. The lots are summed only after the
 * last page has filled the list.
 */
#include "Business/Dravik/Queries/CViewQueryWaitPay.h"

#include "Business/Dravik/Requests/NewStockQueries.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CellValue.h"
#include "Common/TradeHelpers/IssueTypeText.h"
#include "Platform/AsciiCase.h"
#include "Platform/Clock.h"

#include <algorithm>

CViewQueryWaitPay::CViewQueryWaitPay()
    : CNewStockListView(kPath, {.place = EListPlace::BelowFundsLine, .fundsLine = true})
{
    // The first Refresh runs before the server's date is asked, so the window needs a start from
    // the local clock or that query would have no usable dates.
    const SYSTEMTIME now = plat::Clock().LocalTime();
    if (const auto window =
            newstock_list::WindowBefore(newstock_list::Yyyymmdd(now.wYear, now.wMonth, now.wDay), kWindowDays))
        m_window = *window;
    AddRequestKind(&m_listId, "请求历史中签信息超时！", "查询历史中签已提交，证券系统返回的原因：\r\n");
    AddRequestKind(&m_fundsId, "请求资金信息超时！", "查询资金信息已提交，证券系统返回的原因：\r\n");
    AddRequestKind(&m_systemDateId, kSystemDateTimeout, kSystemDateRefusal);
}

void CViewQueryWaitPay::OnShowWindow(BOOL show, UINT status)
{
    CNewStockListView::OnShowWindow(show, status);
    if (!show)
        return;
    // The lots are asked at once with the window at hand; the date request that follows only
    // serves later refreshes.
    Refresh();
    if (!SystemDateAsked())
        QuerySystemDate();
}

void CViewQueryWaitPay::OnSystemDate(int date)
{
    // No query: the next Refresh asks the server's window.
    if (const auto window = newstock_list::WindowBefore(date, kWindowDays))
        m_window = *window;
}

void CViewQueryWaitPay::Refresh()
{
    BeginPages();
    // SumListedLots adds to the won and unpaid totals without clearing them, so leaving out this
    // reset would double both at the second refresh.
    m_fundsCents = m_wonCents = m_unpaidCents = 0;
    (void)SendFundsQuery(&m_fundsId);
    QueryWinningLots();
}

void CViewQueryWaitPay::QueryWinningLots()
{
    const auto request = newstock_queries::WinningLotsRequest("411560", "");
    request->AddField("begindate", std::to_string(m_window.begin));
    request->AddField("enddate", std::to_string(m_window.end));
    AddPageFields(*request);
    request->EndRow();
    (void)SendQuery(*request, &m_listId);
}

void CViewQueryWaitPay::OnAnswer(const TradeEventRecord& record)
{
    if (record.requestId == 0)
        return;
    if (record.requestId == m_listId) {
        m_listId = 0;
        switch (TakePage(record, "411560")) {
        case EPage::More: QueryWinningLots(); break;
        case EPage::Complete:
            // The order matters: the list is filled, then its listed rows are summed, then the
            // line is drawn from the sums.
            FillList();
            SumListedLots();
            ShowFundsLine();
            break;
        case EPage::Failed: break;
        }
    } else if (record.requestId == m_fundsId) {
        OnFundsAnswer(record);
    } else {
        (void)TakeSystemDateAnswer(record);
    }
}

// Adds up "fundavl" over the rows whose "moneytype" is "0". Data starts at row 1, so fewer than
// two rows means an empty answer; that or an unreadable one leaves the total at the 0 set by
// Refresh and does not redraw the line.
void CViewQueryWaitPay::OnFundsAnswer(const TradeEventRecord& record)
{
    m_fundsId = 0;
    CTextTable funds(10);
    if (!ParseAnswer(record, funds, {"410502"}) || funds.GetRowCount() < 2)
        return;
    m_fundsCents = 0;
    for (int row = 1; row < funds.GetRowCount(); ++row)
        if (plat::EqualsNoCase(CellValue(funds, row, "moneytype"), "0"))
            m_fundsCents += newstock_list::Cents(CellValue(funds, row, "fundavl"));
    ShowFundsLine();
}

// A lot with 1000.00 won and 400.00 paid adds 100000 cents to the won total and 60000 to the
// unpaid one. Whole cents keep the sums free of floating point rounding.
void CViewQueryWaitPay::SumListedLots()
{
    for (const int row : ListedRows()) {
        if (row < 1)
            continue;
        const std::int64_t won = newstock_list::Cents(Value(row, "hitamt"));
        m_wonCents += won;
        m_unpaidCents += won - newstock_list::Cents(Value(row, "payamt"));
    }
}

void CViewQueryWaitPay::ShowFundsLine()
{
    using newstock_list::CentsText;
    // The shortfall is what the available funds lack of the amount still to pay: none when they
    // cover it.
    const std::int64_t shortfall = std::max<std::int64_t>(0, m_unpaidCents - m_fundsCents);
    SetFundsLine("可用资金:  " + CentsText(m_fundsCents) + " 元        中签金额:  " + CentsText(m_wonCents) +
                 " 元          缺口金额:  " + CentsText(shortfall) + " 元");
}

bool CViewQueryWaitPay::IsListed(int row) const
{
    return newstock_queries::IsAwaitingPayment(Value(row, "status"));
}

// "needamt" is worked out from the row's own amounts in cents, the same way as the unpaid total,
// so the cells and the funds line agree.
std::string CViewQueryWaitPay::FormatCell(int row, const std::string& field, const std::string& value) const
{
    if (!IsListed(row))
        return {};
    if (field == "issuetype")
        return GetIssueTypeText(value.empty() ? '\0' : value[0]);
    if (field == "needamt")
        return newstock_list::CentsText(newstock_list::Cents(Value(row, "hitamt")) -
                                        newstock_list::Cents(Value(row, "payamt")));
    return value;
}

std::pair<COLORREF, COLORREF> CViewQueryWaitPay::RowColours() const
{
    return {kButtonFace, kBlue};
}
