/*
 * Queries delivery notes page by page into one table and shows them when the paging ends. Refresh
 * empties the cursor and SendQueryPage then starts a new table; OnQueryAnswer adds each answer to
 * it, moves the cursor on and sends again. The currency filter works on the rows already received,
 * so it plays no part in the request.
 */
#include "Business/Sablet/QueryList/CViewQueryDelivery.h"

#include "Business/Sablet/QueryList/QueryListRules.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CTextTable.h"
#include "Platform/AsciiCase.h"

namespace {

constexpr int kTableBlock = 10;

}  // namespace

const SQueryListForm CViewQueryDelivery::kForm = {
    .formId = 1018,
    .listId = 1024,
    .function = "411520",
    .menuPath = "\\股票\\查询\\交割单",
    .layout = EQueryLayout::B,
    .ownerDrawnButtons = false,
    .datePickers = true,
    .currencyBox = true,
    .queryText = "查询",
    .menuId = 1014,
    .exportCommand = 32774,
    .refreshCommand = 32775,
    .exportTitle = "交割单查询",
    .timeoutText = "请求交割单信息超时！",
    .errorPrefix = "查询交割单已提交，证券系统返回的原因：",
};

void CViewQueryDelivery::Refresh()
{
    // Dates that cannot be read stop the refresh before anything is cleared, so the old rows stay.
    if (!ReadDateRange())
        return;
    if (m_table != nullptr)
        m_table->RemoveAll();
    m_cursor.clear();
    SendQueryPage();
}

void CViewQueryDelivery::SendQueryPage()
{
    ITradeBusiWndManager* manager = Manager();
    if (manager == nullptr || manager->GetCurrentAccount() == nullptr || !ReadDateRange())
        return;
    // Only one page request may be open, as a late answer to the old one would add its rows to the
    // new table.
    if (m_requestId != 0)
        manager->CancelRequest(&m_requestId);
    // An empty cursor means a first page, which needs a fresh table; a later page keeps the table
    // so that its rows join the earlier ones.
    if (m_cursor.empty())
        m_table.reset();
    if (m_table == nullptr)
        m_table = std::make_unique<CTextTable>(kTableBlock);
    CQueryListView::SendQueryPage();
}

void CViewQueryDelivery::AddRequestFields(CRequestTable& request, const SQueryDates& dates, std::int64_t fundId)
{
    AddDateRangeFields(request, dates, fundId);
    request.AddField("printflag", "0");
    AddPageFields(request);
}

bool CViewQueryDelivery::IsListed(int row) const
{
    // A row without a currency is hidden whichever currency is chosen.
    const std::string moneytype = Text(row, "moneytype");
    return !moneytype.empty() && PassesCurrency(ChosenCurrency(), moneytype);
}

COLORREF CViewQueryDelivery::RowTextColour(int row) const
{
    // The colour depends on fundeffect only if the list has such a column; otherwise every row is
    // black.
    for (const SListColItem& column : Columns())
        if (plat::EqualsNoCase(column.key, "fundeffect"))
            return FundEffectColour(Text(row, column.key));
    return kBlack;
}

void CViewQueryDelivery::OnQueryAnswer(const TradeEventRecord& record)
{
    m_requestId = 0;
    if (m_table == nullptr)
        return;
    // The count before parsing shows later whether this answer added rows and where they begin.
    const int before = m_table->GetRowCount();
    std::string function;
    if (!Manager()->ParseAnswer(record.data, &function, m_table.get(), TRUE) ||
        !plat::EqualsNoCase(function, Form().function)) {
        // An answer that cannot be read, or that belongs to another function, ends the paging
        // without a further request.
        if (m_table->GetRowCount() == before)
            ShowAnswer();
        return;
    }
    TakeRows(before);
    const int now = m_table->GetRowCount();
    // The cursor is the poststr of the last row, and row 0 is not data, so at least two rows are
    // needed. If the table had 11 rows before and has 11 now, the answer added none and the query
    // ends.
    const std::string last = now > 1 ? Text(now - 1, "poststr") : std::string();
    if (DeliveryAsksAgain(before, now, m_cursor, last)) {
        // The cursor must be set before sending, because SendQueryPage would discard the collected
        // rows if it were still empty.
        m_cursor = last;
        SendQueryPage();
        return;
    }
    // The last page has come, or the server gave no cursor to go on with (or the same one
    // again): what has arrived is shown.
    ShowAnswer();
}
