#include "Business/Corvana/Session/CTradeBusiWndManager.h"

#include "Business/Corvana/PricePanel/CreatePricePanel.h"

#include "Business/Corvana/Answers/ParseAnswerBody.h"
#include "Business/Corvana/Base/ITradeViewLink.h"
#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Common/Interfaces/IKyvernHelper.h"
#include "Common/Interfaces/IMainApp.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Services/Settings/CSettings.h"

void* CTradeBusiWndManager::QueryInterface(int id)
{
    return m_owner.QueryInterface(id);
}

int CTradeBusiWndManager::ShowLoginDialog()
{
    return m_owner.Login().ShowLoginDialog();
}

int CTradeBusiWndManager::RegisterBusinessWnd(const char* menuPath, ITradeBusiWnd* prototype)
{
    m_owner.BusinessWnds().Register(menuPath, prototype);
    return 0;  // callers never look at it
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

int CTradeBusiWndManager::ShowConfirmDialog(const char* text, const char* caption, int textColour,
                                            const char* buttonText)
{
    return m_owner.Dialogs().ShowConfirmDialog(text, caption, static_cast<unsigned>(textColour), buttonText);
}

BOOL CTradeBusiWndManager::GetMarketName(char market, std::string* name)
{
    return CManagerLookups::GetMarketName(market, name);
}

std::string CTradeBusiWndManager::GetOrderStatusText(char status)
{
    return m_owner.Lookups().GetOrderStatusText(status);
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
    return m_owner.Lookups().GetBsFlagName(bsflag);
}

const char* CTradeBusiWndManager::GetMappedText(const char* key)
{
    return m_owner.Lookups().GetMappedText(key);
}

std::string CTradeBusiWndManager::GetPriceFormat(int priceUnit)
{
    return CManagerLookups::GetPriceFormat(priceUnit);
}

const char* CTradeBusiWndManager::GetDictItemName(const char* dictKey, const char* subitem)
{
    return m_owner.Lookups().GetDictItemName(dictKey, subitem);
}

SListColCfg* CTradeBusiWndManager::GetListColumnConfig(const char* listPath)
{
    // The layouts belong to the settings store; callers of every plug-in read them in place.
    return const_cast<SListColCfg*>(m_owner.ColumnConfig().GetListColumnConfig(listPath));
}

std::string* CTradeBusiWndManager::GetFundListText(std::string* out, const char* code, int field)
{
    return m_owner.ColumnConfig().GetFundListText(out, code, field);
}

int CTradeBusiWndManager::ShowExitDialog()
{
    return m_owner.ShowExitDialog();
}

IDlgPriceInterface* CTradeBusiWndManager::ShowPricePanel(ITradeBusiWnd* owner)
{
    if (owner == nullptr || m_owner.Host() == nullptr || m_owner.SmallFont() == nullptr)
        return nullptr;
    const HWND window = owner->GetHwnd();
    if (window == kNullHwnd)
        return nullptr;
    return CreatePricePanel(window, m_owner.Host()->GetDpi(), *m_owner.SmallFont(), [this] {
        int date = 0;
        int time = 0;
        m_owner.ServerClock().GetServerDateTime(&date, &time);
        return time;
    });
}

void CTradeBusiWndManager::FillRequestHeader(char* buffer, const void* loginRecord)
{
    m_owner.Requests().FillRequestHeader(buffer, loginRecord);
}

SSystemStatusInfo* CTradeBusiWndManager::GetSystemStatus()
{
    return m_owner.Downloads().SystemStatus();
}

BOOL CTradeBusiWndManager::ShowColumnOrderDialog(const char* listPath)
{
    // The column dialogs come with the trading screen; until they are installed the column
    // configuration answers as for a dialog that cannot run.
    return m_owner.ColumnConfig().ShowColumnOrderDialog(listPath);
}

SListColCfg* CTradeBusiWndManager::GetUserListColumnConfig(const char* listPath)
{
    return const_cast<SListColCfg*>(m_owner.ColumnConfig().GetUserListColumnConfig(listPath));
}

BOOL CTradeBusiWndManager::ShowColumnSumDialog(const char* listPath)
{
    return m_owner.ColumnConfig().ShowColumnSumDialog(listPath);
}

BOOL CTradeBusiWndManager::HasAccountRight(const char* secuid, const char* right)
{
    return m_owner.Downloads().HasAccountRight(secuid, right);
}

ICommandItem* CTradeBusiWndManager::GetMenuCommandItem(int menu)
{
    ITradeViewLink* view = m_owner.TradeView();
    if (view == nullptr || menu < 0 || menu > 2)
        return nullptr;
    return view->GetMenuCommandItem(menu);
}

void CTradeBusiWndManager::SaveUserListColumnConfig(const char* listPath, const std::vector<SListColItem>* columns)
{
    m_owner.ColumnConfig().SaveUserListColumnConfig(listPath, columns);
}

BOOL CTradeBusiWndManager::SendToZeltClient(void* packet)
{
    return m_owner.SendToZeltClient(packet);
}

void CTradeBusiWndManager::GetServerDateTime(int* date, int* time)
{
    m_owner.ServerClock().GetServerDateTime(date, time);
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

const char* CTradeBusiWndManager::GetStockNameSuffix(const char* code, std::string market)
{
    return m_owner.Downloads().CodeTable().NameSuffix(code, market);
}
