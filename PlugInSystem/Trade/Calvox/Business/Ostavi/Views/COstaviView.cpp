/*
 * Runs a bank form window from the creation of its widget to its own deletion, and carries its
 * requests out and their answers back in. SendRequest builds the bytes in one member buffer that
 * each send reuses and gives the manager the window handle as the reply address, so CreateUnder
 * comes before any send. OnTradeEvent then sorts what comes back for that handle into the derived
 * form's handlers.
 */
#include "Business/Ostavi/Views/COstaviView.h"

#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/Request/CRequestTable.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/SecureWipe.h"

#include <QWidget>

#include <new>

COstaviView::COstaviView(std::string menuPath) : CBusinessFormView(std::move(menuPath)) {}

COstaviView::~COstaviView()
{
    SecureWipe(m_buffer->data(), m_buffer->size());
}

std::string COstaviView::FundId() const
{
    const SAccountInfo* account = CurrentAccount();
    return account != nullptr ? std::to_string(account->FundAccount(0)) : std::string();
}

BOOL COstaviView::CreateUnder(CWnd* parent)
{
    if (parent == nullptr || GetSafeHwnd() != kNullHwnd || !CreateWidgetWindow(new QWidget, parent))
        return FALSE;
    if (Manager() == nullptr)
        return FALSE;
    BuildForm();
    return TRUE;
}

void COstaviView::Close()
{
    // A late answer must find no window to go to.
    for (unsigned* id : PendingIds())
        CancelPending(id);
    // The ids were cancelled first because they belong to the derived object, which is gone after
    // the delete below. The object must therefore live on the heap, and the caller must not touch
    // it after Close.
    if (GetSafeHwnd() != kNullHwnd)
        DestroyWindow();
    delete this;
}

void COstaviView::CancelPending(unsigned* id)
{
    if (*id == 0)
        return;
    if (ITradeBusiWndManager* manager = Manager())
        manager->CancelRequest(id);
    *id = 0;
}

bool COstaviView::SendRequest(const CRequestTable& table, unsigned* id)
{
    ITradeBusiWndManager* manager = Manager();
    if (manager == nullptr || CurrentAccount() == nullptr)
        return false;
    std::vector<unsigned char>& buffer = *m_buffer;
    // The old bytes are wiped before the assignment, which may free their storage without clearing
    // it.
    SecureWipe(buffer.data(), buffer.size());
    std::string text = table.BuildRequestText();
    try {
        buffer = MakeTextRequestBuffer(text);
    } catch (const std::bad_alloc&) {
        // An empty buffer stands for the failed allocation: the send below is skipped and the
        // result is false, while the text is still wiped.
        buffer.clear();
    }
    SecureWipe(text.data(), text.size());
    BOOL sent = FALSE;
    if (!buffer.empty())
        sent = manager->SendRequestDefault(id, RequestKindTextTable, buffer.data(),
                                           static_cast<unsigned>(buffer.size()), GetSafeHwnd());
    // The channel has its own copy by now.
    SecureWipe(buffer.data(), buffer.size());
    return sent != FALSE;
}

LRESULT COstaviView::OnTradeEvent(const TradeEventRecord* record)
{
    if (record == nullptr || record->window != GetSafeHwnd() || Manager() == nullptr)
        return 0;
    // An answer event covers both outcomes, so the function code tells a refusal from a result
    // table. Other combinations are ignored.
    if (record->event == KyvernEventAnswer && record->functionCode == RequestKindErrorText)
        OnRefusal(*record);
    else if (record->event == KyvernEventAnswer && record->functionCode == RequestKindTextTable)
        OnAnswer(*record);
    else if (record->event == KyvernEventTimeout)
        OnTimeout(*record);
    return 0;
}
