/*
 * Passes the manager's calls on to the session part that does the work, mostly with arguments and
 * result unchanged. What is decided here is small: guards for a missing trade view, channel, host
 * or font, fixed return values where a part's result isn't passed on, and casts between the
 * interface's types and the parts' types. The trade view and the channel are fetched from the
 * session on each call and not kept, because either may be absent at one call and present at the
 * next.
 */
#include "Business/Corvana/Session/CTradeBusiWndManager.h"

#include "Business/Corvana/PricePanel/CreatePricePanel.h"

#include "Business/Corvana/Answers/ParseAnswerBody.h"
#include "Business/Corvana/Base/ITradeViewLink.h"
#include "Business/Corvana/Dialogs/CManagerDialogs.h"
#include "Business/Corvana/Downloads/CPostLoginDownloads.h"
#include "Business/Corvana/Login/CLoginSequence.h"
#include "Business/Corvana/Lookups/CListColumnConfig.h"
#include "Business/Corvana/Lookups/CManagerLookups.h"
#include "Business/Corvana/Requests/CRequestSender.h"
#include "Business/Corvana/Session/CBusinessWndRegistry.h"
#include "Business/Corvana/Session/CServerClock.h"
#include "Common/Interfaces/IKyvernHelper.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Services/Settings/CSettings.h"

void* CTradeBusiWndManager::QueryInterface(int id)
{
    // The session answers, so a query through the manager gives the same result as one made on the
    // session itself.
    return m_parts.session.QueryInterface(id);
}

int CTradeBusiWndManager::ShowLoginDialog()
{
    return m_parts.login.ShowLoginDialog();
}

int CTradeBusiWndManager::RegisterBusinessWnd(const char* menuPath, ITradeBusiWnd* prototype)
{
    m_parts.businessWnds.Register(menuPath, prototype);
    return 0;  // callers never look at it
}

void CTradeBusiWndManager::RegisterFlashOrderDlg(IFlashOrerDlg* dlg)
{
    m_parts.session.SetFlashOrderDlg(dlg);
}

SAccountInfo* CTradeBusiWndManager::GetCurrentAccount()
{
    return m_parts.accounts.GetCurrentAccount();
}

void CTradeBusiWndManager::UpdateCurrentAccountCredentials(const char* custCert, const char* password)
{
    m_parts.session.UpdateCurrentAccountCredentials(custCert, password);
}

BOOL CTradeBusiWndManager::SendRequest(unsigned* requestId, int functionCode, const void* buffer, unsigned length,
                                       HWND replyWnd, int timeoutSeconds)
{
    return m_parts.requests.Send(requestId, functionCode, buffer, length, replyWnd, timeoutSeconds);
}

BOOL CTradeBusiWndManager::SendRequestDefault(unsigned* requestId, int functionCode, const void* buffer,
                                              unsigned length, HWND replyWnd)
{
    // Goes through SendRequest instead of straight to the sender, so both positions share one path
    // and differ only in the timeout.
    return SendRequest(requestId, functionCode, buffer, length, replyWnd, CRequestSender::kDefaultTimeoutSeconds);
}

void CTradeBusiWndManager::CancelRequest(unsigned* requestId)
{
    m_parts.requests.Cancel(requestId);
}

void CTradeBusiWndManager::SendFundQuery(unsigned* requestId, HWND replyWnd)
{
    m_parts.requests.SendFundQuery(requestId, replyWnd);
}

void CTradeBusiWndManager::SendPositionQuery(unsigned* requestId, HWND replyWnd, const char* poststr)
{
    m_parts.requests.SendPositionQuery(requestId, replyWnd, poststr);
}

void CTradeBusiWndManager::SendQuery410504(unsigned* requestId, HWND replyWnd)
{
    m_parts.requests.SendQuery410504(requestId, replyWnd);
}

BOOL CTradeBusiWndManager::ParseAnswer(const void* answerBody, std::string* function, CTextTable* table, BOOL append)
{
    // A free function does the parsing, so this works without any session part; append is handed
    // through untouched.
    return ParseAnswerBody(answerBody, function, table, append);
}

BOOL CTradeBusiWndManager::OpenBusinessFunction(const char* menuPath, int flag)
{
    ITradeViewLink* view = m_parts.session.TradeView();
    // Without a trade view there is nowhere to open the function, and the caller gets FALSE, the
    // same value the view itself may give.
    return view != nullptr ? view->OpenBusinessFunction(menuPath, flag) : FALSE;
}

int CTradeBusiWndManager::ExportData(const char* name, int rowCount, int columnCount, ExportCellTextFunction cellText,
                                     void* context)
{
    // The dialogs part takes the context before the cell function, the reverse of this position's
    // order. The 0 returned below says nothing about whether the export succeeded.
    m_parts.dialogs.ExportData(name, rowCount, columnCount, context, cellText);
    return 0;
}

int CTradeBusiWndManager::ShowConfirmDialog(const char* text, const char* caption, int textColour,
                                            const char* buttonText)
{
    // The interface carries the colour as a signed int; the cast keeps its bits, so -1 arrives as
    // 0xFFFFFFFF.
    return m_parts.dialogs.ShowConfirmDialog(text, caption, static_cast<unsigned>(textColour), buttonText);
}

BOOL CTradeBusiWndManager::GetMarketName(char market, std::string* name)
{
    // A static lookup: unlike the order status text, which goes through the lookups object, it
    // needs no state of the session.
    return CManagerLookups::GetMarketName(market, name);
}

std::string CTradeBusiWndManager::GetOrderStatusText(char status)
{
    return m_parts.lookups.GetOrderStatusText(status);
}

std::string CTradeBusiWndManager::GetCurrencyName(char currency)
{
    return CManagerLookups::GetCurrencyName(currency);
}

BOOL CTradeBusiWndManager::IsBuyBsFlag(const char* bsflag)
{
    return CManagerLookups::IsBuyBsFlag(bsflag);
}

const char* CTradeBusiWndManager::GetBsFlagName(const char* bsflag)
{
    return m_parts.lookups.GetBsFlagName(bsflag);
}

const char* CTradeBusiWndManager::GetMappedText(const char* key)
{
    return m_parts.lookups.GetMappedText(key);
}

std::string CTradeBusiWndManager::GetPriceFormat(int priceUnit)
{
    return CManagerLookups::GetPriceFormat(priceUnit);
}

const char* CTradeBusiWndManager::GetDictItemName(const char* dictKey, const char* subitem)
{
    return m_parts.lookups.GetDictItemName(dictKey, subitem);
}

SListColCfg* CTradeBusiWndManager::GetListColumnConfig(const char* listPath)
{
    // The layouts belong to the settings store; callers of every plug-in read them in place.
    return const_cast<SListColCfg*>(m_parts.columns.GetListColumnConfig(listPath));
}

std::string* CTradeBusiWndManager::GetFundListText(std::string* out, const char* code, int field)
{
    return m_parts.columns.GetFundListText(out, code, field);
}

int CTradeBusiWndManager::ShowExitDialog()
{
    return m_parts.session.ShowExitDialog();
}

IDlgPriceInterface* CTradeBusiWndManager::ShowPricePanel(ITradeBusiWnd* owner)
{
    // Everything the panel is built from is checked first, since the host and the font are
    // dereferenced below. The caller must expect null whenever one of them is absent.
    if (owner == nullptr || m_parts.settings.Host() == nullptr || m_parts.fonts.SmallFont() == nullptr)
        return nullptr;
    const HWND window = owner->GetHwnd();
    if (window == kNullHwnd)
        return nullptr;
    // The panel gets a function rather than a time, so each call reads the clock afresh. The
    // lambda captures this, so the manager must live for as long as the panel may call it. Only
    // the time is passed on, as an hhmmss number: 09:30:05 arrives as 93005. While the clock has
    // no base, a call sends a server request and can wait up to 30 seconds with messages being
    // dispatched.
    return CreatePricePanel(window, m_parts.settings.Host()->GetDpi(), *m_parts.fonts.SmallFont(), [this] {
        int date = 0;
        int time = 0;
        m_parts.clock.GetServerDateTime(&date, &time);
        return time;
    });
}

void CTradeBusiWndManager::FillRequestHeader(char* buffer, const void* loginRecord)
{
    m_parts.requests.FillRequestHeader(buffer, loginRecord);
}

SSystemStatusInfo* CTradeBusiWndManager::GetSystemStatus()
{
    return m_parts.downloads.SystemStatus();
}

BOOL CTradeBusiWndManager::ShowColumnOrderDialog(const char* listPath)
{
    return m_parts.columns.ShowColumnOrderDialog(listPath);
}

SListColCfg* CTradeBusiWndManager::GetUserListColumnConfig(const char* listPath)
{
    // The cast drops the const of the part's result, because the interface returns a plain
    // pointer. It makes no copy, so a write through the pointer would change the part's own
    // layout.
    return const_cast<SListColCfg*>(m_parts.columns.GetUserListColumnConfig(listPath));
}

BOOL CTradeBusiWndManager::ShowColumnSumDialog(const char* listPath)
{
    return m_parts.columns.ShowColumnSumDialog(listPath);
}

BOOL CTradeBusiWndManager::HasAccountRight(const char* secuid, const char* right)
{
    return m_parts.downloads.HasAccountRight(secuid, right);
}

ICommandItem* CTradeBusiWndManager::GetMenuCommandItem(int menu)
{
    ITradeViewLink* view = m_parts.session.TradeView();
    // Valid menu numbers are 0, 1 and 2. The range is checked here, so the view is never asked for
    // another one.
    if (view == nullptr || menu < 0 || menu > 2)
        return nullptr;
    return view->GetMenuCommandItem(menu);
}

// The position returns nothing, so the result of the save is dropped and a caller can't learn from
// this call whether it worked.
void CTradeBusiWndManager::SaveUserListColumnConfig(const char* listPath, const std::vector<SListColItem>* columns)
{
    (void)m_parts.columns.SaveUserListColumnConfig(listPath, columns);
}

BOOL CTradeBusiWndManager::SendToZeltClient(void* packet)
{
    return m_parts.session.SendToZeltClient(packet);
}

void CTradeBusiWndManager::GetServerDateTime(int* date, int* time)
{
    // May block for the server's answer when the clock has no base yet. Messages are dispatched
    // meanwhile, so the caller's own handlers can run before this returns.
    m_parts.clock.GetServerDateTime(date, time);
}

int CTradeBusiWndManager::GetExitUpdateFlag()
{
    return m_parts.session.ExitWithUpdate();
}

int CTradeBusiWndManager::GetProductId()
{
    return m_parts.settings.Settings().ProductId();
}

void CTradeBusiWndManager::SetPushWindow(HWND wnd)
{
    // Without a channel the call does nothing, and wnd isn't remembered here: it has to be set
    // again once a channel exists.
    if (IKyvernHelper* channel = m_parts.session.GetCurrentChannel())
        channel->SetPushWindow(wnd);
}

void CTradeBusiWndManager::ClearPushWindow()
{
    // Acts on the channel that is current now, which needn't be the one that was given the window
    // if the session has changed channels since.
    if (IKyvernHelper* channel = m_parts.session.GetCurrentChannel())
        channel->ClearPushWindow();
}

void CTradeBusiWndManager::ExportListCtrl(const char* name, HWND listCtrl, int flag)
{
    m_parts.dialogs.ExportListCtrl(name, listCtrl, flag);
}

const char* CTradeBusiWndManager::GetStockNameSuffix(const char* code, std::string market)
{
    return m_parts.downloads.CodeTable().NameSuffix(code, market);
}
