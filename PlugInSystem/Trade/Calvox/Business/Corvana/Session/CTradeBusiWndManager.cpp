#include "Business/Corvana/Session/CTradeBusiWndManager.h"

#include "Business/Corvana/Answers/ParseAnswerBody.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Business/Corvana/Session/ITradeViewLink.h"
#include "Common/Interfaces/ExitChoice.h"
#include "Common/Interfaces/IKyvernHelper.h"
#include "Platform/Clock.h"
#include "Services/Settings/CSettings.h"

namespace {

// What a modal run answers when its dialog cannot be made.
constexpr int kDialogNotRun = -1;

}  // namespace

void* CTradeBusiWndManager::QueryInterface(int id)
{
    return m_owner.QueryInterface(id);
}

int CTradeBusiWndManager::ShowLoginDialog()
{
    return 0;  // wired with the login dialog; without it nobody logs in.
}

int CTradeBusiWndManager::RegisterBusinessWnd(const char*, ITradeBusiWnd*)
{
    return 0;  // wired with the business-window registry.
}

void CTradeBusiWndManager::RegisterFlashOrderDlg(IFlashOrerDlg* dlg)
{
    m_owner.SetFlashOrderDlg(dlg);
}

SAccountInfo* CTradeBusiWndManager::GetCurrentAccount()
{
    return m_owner.GetCurrentAccount();
}

void CTradeBusiWndManager::UpdateCurrentAccountCredentials(const char* custCert, const char* password)
{
    m_owner.UpdateCurrentAccountCredentials(custCert, password);
}

BOOL CTradeBusiWndManager::SendRequest(unsigned* requestId, int functionCode, const void* buffer, unsigned length,
                                       HWND replyWnd, int timeoutSeconds)
{
    return m_owner.Requests().Send(requestId, functionCode, buffer, length, replyWnd, timeoutSeconds);
}

BOOL CTradeBusiWndManager::SendRequestDefault(unsigned* requestId, int functionCode, const void* buffer,
                                              unsigned length, HWND replyWnd)
{
    return SendRequest(requestId, functionCode, buffer, length, replyWnd, CRequestSender::kDefaultTimeoutSeconds);
}

void CTradeBusiWndManager::CancelRequest(unsigned* requestId)
{
    m_owner.Requests().Cancel(requestId);
}

void CTradeBusiWndManager::SendFundQuery(unsigned* requestId, HWND replyWnd)
{
    m_owner.Requests().SendFundQuery(requestId, replyWnd);
}

void CTradeBusiWndManager::SendPositionQuery(unsigned* requestId, HWND replyWnd, const char* poststr)
{
    m_owner.Requests().SendPositionQuery(requestId, replyWnd, poststr);
}

void CTradeBusiWndManager::SendQuery410504(unsigned* requestId, HWND replyWnd)
{
    m_owner.Requests().SendQuery410504(requestId, replyWnd);
}

BOOL CTradeBusiWndManager::ParseAnswer(const void* answerBody, std::string* function, CTextTable* table, BOOL append)
{
    return ParseAnswerBody(answerBody, function, table, append);
}

BOOL CTradeBusiWndManager::OpenBusinessFunction(const char* menuPath, int flag)
{
    ITradeViewLink* view = m_owner.TradeView();
    return view != nullptr ? view->OpenBusinessFunction(menuPath, flag) : FALSE;
}

int CTradeBusiWndManager::ExportData(const char*, int, int, ExportCellTextFunction, void*)
{
    return 0;  // wired with the export dialog.
}

int CTradeBusiWndManager::ShowConfirmDialog(const char*, const char*, int, const char*)
{
    return kDialogNotRun;  // wired with the confirmation dialog.
}

BOOL CTradeBusiWndManager::GetMarketName(char, std::string*)
{
    return FALSE;  // wired with the lookups; the name stays unchanged.
}

std::string CTradeBusiWndManager::GetOrderStatusText(char)
{
    return {};  // wired with the lookups over the dictionaries.
}

std::string CTradeBusiWndManager::GetCurrencyName(char)
{
    return {};  // wired with the lookups.
}

BOOL CTradeBusiWndManager::IsBuyBsFlag(const char*)
{
    return FALSE;  // wired with the lookups.
}

const char* CTradeBusiWndManager::GetBsFlagName(const char*)
{
    return "";  // wired with the lookups over the business-flag names.
}

const char* CTradeBusiWndManager::GetMappedText(const char*)
{
    return "";  // wired with the lookups over the code names.
}

std::string CTradeBusiWndManager::GetPriceFormat(int)
{
    return {};  // wired with the lookups.
}

const char* CTradeBusiWndManager::GetDictItemName(const char*, const char*)
{
    return "";  // wired with the lookups over the dictionaries.
}

SListColCfg* CTradeBusiWndManager::GetListColumnConfig(const char*)
{
    return nullptr;  // wired with the column-layout forwarders.
}

std::string* CTradeBusiWndManager::GetFundListText(std::string* out, const char*, int)
{
    return out;  // wired with the column-layout forwarders; out stays as it is.
}

int CTradeBusiWndManager::ShowExitDialog()
{
    return ExitChoiceStay;  // wired with the exit dialog; a dialog that cannot run keeps the window.
}

IDlgPriceInterface* CTradeBusiWndManager::ShowPricePanel(ITradeBusiWnd*)
{
    return nullptr;  // wired with the price panel.
}

void CTradeBusiWndManager::FillRequestHeader(char* buffer, const void* loginRecord)
{
    m_owner.Requests().FillRequestHeader(buffer, loginRecord);
}

SSystemStatusInfo* CTradeBusiWndManager::GetSystemStatus()
{
    return nullptr;  // wired with the post-login downloads, which keep the status record.
}

BOOL CTradeBusiWndManager::ShowColumnOrderDialog(const char*)
{
    return FALSE;  // wired with the column-order dialog.
}

SListColCfg* CTradeBusiWndManager::GetUserListColumnConfig(const char*)
{
    return nullptr;  // wired with the column-layout forwarders.
}

BOOL CTradeBusiWndManager::ShowColumnSumDialog(const char*)
{
    return FALSE;  // wired with the column-sum dialog.
}

BOOL CTradeBusiWndManager::HasAccountRight(const char*, const char*)
{
    return FALSE;  // wired with the post-login downloads, which fetch the rights.
}

ICommandItem* CTradeBusiWndManager::GetMenuCommandItem(int menu)
{
    ITradeViewLink* view = m_owner.TradeView();
    if (view == nullptr || menu < 0 || menu > 2)
        return nullptr;
    return view->GetMenuCommandItem(menu);
}

void CTradeBusiWndManager::SaveUserListColumnConfig(const char*, const std::vector<SListColItem>*)
{
    // wired with the column-layout forwarders.
}

BOOL CTradeBusiWndManager::SendToZeltClient(void* packet)
{
    ITradeViewLink* view = m_owner.TradeView();
    if (packet == nullptr || view == nullptr)
        return FALSE;
    (void)view->SendToZeltClient(packet);
    return TRUE;
}

void CTradeBusiWndManager::GetServerDateTime(int* date, int* time)
{
    // wired with the server clock; until then the local clock, as when the server's time
    // cannot be had.
    const SYSTEMTIME now = plat::GetLocalTime();
    if (date != nullptr)
        *date = now.wYear * 10000 + now.wMonth * 100 + now.wDay;
    if (time != nullptr)
        *time = now.wHour * 10000 + now.wMinute * 100 + now.wSecond;
}

int CTradeBusiWndManager::GetExitUpdateFlag()
{
    return m_owner.ExitWithUpdate();
}

int CTradeBusiWndManager::GetProductId()
{
    return m_owner.Settings().ProductId();
}

void CTradeBusiWndManager::SetPushWindow(HWND wnd)
{
    if (IKyvernHelper* channel = m_owner.GetCurrentChannel())
        channel->SetPushWindow(wnd);
}

void CTradeBusiWndManager::ClearPushWindow()
{
    if (IKyvernHelper* channel = m_owner.GetCurrentChannel())
        channel->ClearPushWindow();
}

void CTradeBusiWndManager::ExportListCtrl(const char*, HWND, int)
{
    // wired with the export dialog.
}

const char* CTradeBusiWndManager::GetStockNameSuffix(const char*, std::string)
{
    return "";  // wired with the post-login downloads, which keep the code table.
}
