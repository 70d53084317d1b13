/*
 * Shows today's orders and lets a double click cancel one of them. The list query runs through the
 * base view, while the cancel has its own request id in m_cancelId, which OnOwnEvent uses to tell
 * its answers from those of the list. CancelOrder confirms and sends, and OnOwnEvent reports the
 * outcome and queries the list again after an accepted cancel.
 */
#include "Business/Sablet/QueryList/CViewQueryOrder.h"

#include "Business/Sablet/QueryList/OrderRows.h"
#include "Business/Sablet/QueryList/QueryListRules.h"
#include "Common/Controls/List/CMgListCtrlBase.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/ErrorReasonText.h"
#include "Platform/AsciiCase.h"
#include "Platform/Presenter.h"

const SQueryListForm CViewQueryOrder::kForm = {
    .formId = 1006,
    .listId = 1012,
    .function = "410510",
    .menuPath = "\\股票\\查询\\当日委托",
    .layout = EQueryLayout::A,
    .ownerDrawnButtons = true,
    .datePickers = false,
    .currencyBox = false,
    .queryText = "查询",
    .menuId = 1014,
    .exportCommand = 32774,
    .refreshCommand = 32775,
    .exportTitle = "当日委托查询",
    .timeoutText = "请求委托信息超时！",
    .errorPrefix = "查询委托已提交，证券系统返回的原因：",
};

BOOL CViewQueryOrder::Create(IView* host)
{
    if (!CQueryListView::Create(host))
        return FALSE;
    // The signal gives a position in the list, and CancelOrder needs the table row behind it.
    // Positions outside the list and table rows below 1 are ignored.
    QObject::connect(List(), &CMgListCtrlBase::RowDoubleClicked, GetWidget(), [this](int item, int) {
        const std::vector<int> rows = ListedRows();
        if (item >= 0 && item < static_cast<int>(rows.size()) && rows[static_cast<std::size_t>(item)] >= 1)
            CancelOrder(rows[static_cast<std::size_t>(item)]);
    });
    return TRUE;
}

void CViewQueryOrder::Close()
{
    // An open cancel request is withdrawn first, so its answer does not open a message box for a
    // closed view.
    if (m_cancelId != 0) {
        if (ITradeBusiWndManager* manager = Manager())
            manager->CancelRequest(&m_cancelId);
    }
    CQueryListView::Close();
}

void CViewQueryOrder::Refresh()
{
    // Unlike the cancel list, this one drops its rows before asking, so it stays empty until the
    // answer comes.
    ClearList();
    CQueryListView::Refresh();
}

void CViewQueryOrder::AddRequestFields(CRequestTable& request, const SQueryDates&, std::int64_t)
{
    AddTodaysOrderFields(request, m_cursor);
}

void CViewQueryOrder::SendQueryPage()
{
    // Without a login record for the current account no page is requested, neither the first nor a
    // later one.
    ITradeBusiWndManager* manager = Manager();
    if (manager != nullptr && HasLoginRecord(manager->GetCurrentAccount()))
        CQueryListView::SendQueryPage();
}

std::string CViewQueryOrder::FormatCell(int, const std::string& field, std::string_view value) const
{
    if (std::optional<std::string> text = OrderCell(Manager(), field, value, {}))
        return *std::move(text);
    return std::string(value);
}

void CViewQueryOrder::OnShowWindow(BOOL show, UINT status)
{
    CQueryListView::OnShowWindow(show, status);
    // Shown or hidden, the old orders go: they may be cancelled or filled by the next look.
    ClearList();
    if (show)
        Refresh();
}

void CViewQueryOrder::CancelOrder(int row)
{
    ITradeBusiWndManager* manager = Manager();
    // The method is public, so it checks the row itself: row 0 is not an order, and the last valid
    // row is the row count less one.
    if (manager == nullptr || row < 1 || row >= m_table->GetRowCount())
        return;
    if (!ConfirmCancel(*manager, WithConditionalOrderNote(*manager, SingleCancelText(*manager, *m_table, row))))
        return;
    // The account is looked up after the confirmation, since it may have gone while the question
    // was open.
    if (manager->GetCurrentAccount() != nullptr)
        (void)SendOrderCancel(*manager, *m_table, row, &m_cancelId, GetSafeHwnd());
}

bool CViewQueryOrder::OnOwnEvent(const TradeEventRecord& record)
{
    // An id of 0 means that no cancel is waiting. Events that are not for this cancel are left to
    // the caller by returning false.
    if (m_cancelId == 0 || record.requestId != m_cancelId || record.window != GetSafeHwnd())
        return false;
    ITradeBusiWndManager* manager = Manager();
    if (record.event == KyvernEventTimeout) {
        // The id is cleared before the box opens, so the request already counts as finished for
        // whatever runs while the box is up.
        m_cancelId = 0;
        (void)plat::MessageBox(GetSafeHwnd(), kCancelTimeoutText, "信息", MB_OK);
        return true;
    }
    // From here on the event belongs to the cancel and is reported as handled even if it settles
    // nothing; m_cancelId then stays set and the wait goes on.
    if (record.event != KyvernEventAnswer || manager == nullptr)
        return true;
    if (record.functionCode == RequestKindErrorText) {
        m_cancelId = 0;
        (void)plat::MessageBox(GetSafeHwnd(), std::string(kCancelErrorPrefix) + "\r\n" + ErrorReasonText(record),
                               "提示", MB_OK | MB_ICONEXCLAMATION);
        return true;
    }
    if (record.functionCode != RequestKindTextTable)
        return true;
    CTextTable answer(10);
    // The answer goes into a table of its own, so the listed orders are not disturbed, and it must
    // name 410413 to count.
    std::string function;
    if (!manager->ParseAnswer(record.data, &function, &answer, FALSE) || !plat::EqualsNoCase(function, "410413"))
        return true;
    m_cancelId = 0;
    // Row 0 is not data, so two rows or more mean that the server returned a record for the
    // cancel. Only then is the investor told and the list queried again.
    if (answer.GetRowCount() > 1) {
        (void)plat::MessageBox(GetSafeHwnd(), kCancelSentText, "提示", MB_OK);
        Refresh();
    }
    return true;
}
