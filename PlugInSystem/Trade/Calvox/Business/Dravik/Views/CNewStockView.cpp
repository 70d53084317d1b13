/*
 * Carries a query window from creation to deletion and routes the trade events sent to it.
 * CreateUnder loads the path's columns and then has BuildForm make the controls; the send methods
 * pass the window handle along, and OnTradeEvent accepts only records bearing it. Request ids
 * registered with AddRequestKind are nonzero while a request is out, which RequestsOut, OnRefusal,
 * OnTimeout and Close rely on. Close cancels what is still out and deletes the object.
 */
#include "Business/Dravik/Views/CNewStockView.h"

#include "Common/Controls/CGradientBackground.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/ReqData/TextTableRequest.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CTextTable.h"
#include "Common/TradeHelpers/CMultiRequestList.h"
#include "Common/TradeHelpers/OrderRequest.h"
#include "Common/Utility/ErrorReasonText.h"
#include "Services/Settings/SListColCfg.h"

#include <QMenu>

#include <algorithm>

CNewStockView::CNewStockView(std::string menuPath) : CBusinessFormView(std::move(menuPath)) {}

CNewStockView::~CNewStockView() = default;

// Refuses a second creation. BuildForm comes last because it needs both the widget and the
// columns.
BOOL CNewStockView::CreateUnder(CWnd* parent)
{
    if (parent == nullptr || GetSafeHwnd() != kNullHwnd || !CreateWidgetWindow(new CGradientBackground, parent))
        return FALSE;
    ITradeBusiWndManager* manager = Manager();
    if (manager == nullptr)
        return FALSE;
    // A path without a configuration ends up with no columns, which is not an error.
    m_columns.clear();
    if (const SListColCfg* config = manager->GetListColumnConfig(MenuPath().c_str()))
        m_columns = config->items;
    BuildForm();
    return TRUE;
}

// Ends with "delete this": the object must have been made with new, and nobody may touch it after
// the call.
void CNewStockView::Close()
{
    // A late answer must find no window to go to.
    if (ITradeBusiWndManager* manager = Manager())
        for (const SRequestKind& kind : m_kinds)
            if (*kind.id != 0) {
                manager->CancelRequest(kind.id);
                *kind.id = 0;
            }
    if (GetSafeHwnd() != kNullHwnd)
        DestroyWindow();
    delete this;
}

// Keeps the pointers, not copies: the id and both texts must live as long as the window. A null
// text means no timeout box or no prefix.
void CNewStockView::AddRequestKind(unsigned* id, const char* timeoutText, const char* refusalPrefix)
{
    m_kinds.push_back({id, timeoutText, refusalPrefix});
}

bool CNewStockView::RequestsOut() const
{
    return std::any_of(m_kinds.begin(), m_kinds.end(), [](const SRequestKind& kind) { return *kind.id != 0; });
}

// False without a current account, in which case nothing is sent and the id is left alone.
bool CNewStockView::SendQuery(const CRequestTable& table, unsigned* id)
{
    if (CurrentAccount() == nullptr)
        return false;
    return SendTextTableRequest(*Manager(), table, id, GetSafeHwnd()) != FALSE;
}

// True means only that an account was there and the request was handed to the manager.
bool CNewStockView::SendFundsQuery(unsigned* id)
{
    if (CurrentAccount() == nullptr)
        return false;
    Manager()->SendFundQuery(id, GetSafeHwnd());
    return true;
}

bool CNewStockView::SendOrder(const std::string& function, int record, const order_rules::SOrderFields& fields,
                              unsigned* id)
{
    SAccountInfo* account = CurrentAccount();
    if (account == nullptr)
        return false;
    return SendOrderRequest(*Manager(), *account, record, function, fields, id, GetSafeHwnd());
}

// False leaves a record that is not the batch's to the caller. The summary box appears only when
// the batch has one to give.
bool CNewStockView::SettleBatchRequest(CMultiRequestList& batch, const TradeEventRecord& record)
{
    if (!batch.TakeEvent(record))
        return false;
    if (const std::optional<std::string> summary = batch.TakeSummary())
        ShowBox(*summary, kRefusalCaption, MB_ICONINFORMATION);
    return true;
}

void CNewStockView::CancelBatch(CMultiRequestList& batch)
{
    // The loop variable is a copy, so CancelRequest gets the address of that and not of the
    // batch's own id.
    if (ITradeBusiWndManager* manager = Manager())
        for (unsigned id : batch.PendingIds())
            manager->CancelRequest(&id);
    batch.Clear();
}

void CNewStockView::ShowListMenu(const QPoint& global)
{
    QMenu menu(GetWidget());
    QAction* exportAction = menu.addAction("输出(P)");
    menu.addSeparator();
    QAction* sumAction = menu.addAction("汇总(H)");
    QAction* refreshAction = menu.addAction("刷新(R)");
    // Null when the menu is dismissed; it then equals none of the actions and nothing runs.
    QAction* chosen = menu.exec(global);
    if (chosen == exportAction)
        (void)RunListCommand(kCommandExport);
    else if (chosen == sumAction)
        (void)RunListCommand(kCommandSum);
    else if (chosen == refreshAction)
        (void)RunListCommand(kCommandRefresh);
}

BOOL CNewStockView::RunListCommand(int command)
{
    switch (command) {
    case kCommandExport: Export(); return TRUE;
    case kCommandSum: RunColumnSums(); return TRUE;
    case kCommandRefresh: Refresh(); return TRUE;
    default: return FALSE;
    }
}

// The command id is the low word of wParam: 0x00010003 means command 3. Ids RunListCommand does
// not know go on to the base class.
BOOL CNewStockView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (RunListCommand(static_cast<int>(wParam & 0xFFFF)))
        return TRUE;
    return CWidgetWnd::OnCommand(wParam, lParam);
}

LRESULT CNewStockView::OnTradeEvent(const TradeEventRecord* record)
{
    if (record == nullptr || record->window != GetSafeHwnd() || Manager() == nullptr)
        return 0;
    // A tracked event is finished here and reaches neither the handlers nor the order hold below.
    if (TakeTrackedEvent(*record))
        return 0;
    const unsigned requestId = record->requestId;
    if (record->event == KyvernEventAnswer && record->functionCode == RequestKindErrorText)
        OnRefusal(*record);
    else if (record->event == KyvernEventAnswer && record->functionCode == RequestKindTextTable)
        OnAnswer(*record);
    else if (record->event == KyvernEventTimeout)
        OnTimeout(*record);
    // Whatever the event said of the order, its outcome has been shown: the next may go.
    m_orderHold.TakeEvent(requestId);
    return 0;
}

// A refusal of an unregistered request is shown too, just without a prefix; OnTimeout stays silent
// for those.
void CNewStockView::OnRefusal(const TradeEventRecord& record)
{
    if (record.data == nullptr)
        return;
    std::string text;
    // The test for 0 keeps a record without an id from matching a kind that has no request out.
    // The id is cleared before the box opens, so RequestsOut no longer counts it.
    for (const SRequestKind& kind : m_kinds)
        if (record.requestId != 0 && *kind.id == record.requestId) {
            *kind.id = 0;
            if (kind.refusalPrefix != nullptr)
                text = kind.refusalPrefix;
            break;
        }
    ShowBox(text + ErrorReasonText(record), kRefusalCaption, MB_ICONEXCLAMATION);
}

// Clears the id even when the kind has no text to show, so the request does not count as out for
// ever.
void CNewStockView::OnTimeout(const TradeEventRecord& record)
{
    for (const SRequestKind& kind : m_kinds)
        if (record.requestId != 0 && *kind.id == record.requestId) {
            *kind.id = 0;
            if (kind.timeoutText != nullptr && kind.timeoutText[0] != '\0')
                ShowBox(kind.timeoutText, kTimeoutCaption, MB_ICONINFORMATION);
            return;
        }
}
