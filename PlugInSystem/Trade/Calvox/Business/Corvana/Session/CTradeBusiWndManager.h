/*
 * Declares the class that puts the session's parts behind the manager interface. Its only data
 * member is the bundle of references in SManagerParts, so whatever a call changes is changed in a
 * shared part and is seen by other users of that part. A new position needs its override here and,
 * if no present part can answer it, a further reference in the bundle.
 */
#pragma once

// The central object's manager sub-object (query id 5622): the positions of
// ITradeBusiWndManager that work, each answered by the part of the session that does the work
// (SManagerParts). This is the one place where positions meet the code behind them; a position whose
// part is not built yet answers as without that part and says what it is wired with. The
// fixed positions come from CTradeBusiWndManagerFixed. UI thread.
#include "Business/Corvana/Session/SManagerParts.h"
#include "Common/Interfaces/CTradeBusiWndManagerFixed.h"

class CTradeBusiWndManager final : public CTradeBusiWndManagerFixed {
public:
    // The bundle is copied but the parts aren't: each member is a reference, so every part must be
    // built before the manager and outlive its last call.
    explicit CTradeBusiWndManager(SManagerParts parts) : m_parts(parts) {}
    // One manager stands for one session; a copy would be a second object working on the same
    // parts.
    CTradeBusiWndManager(const CTradeBusiWndManager&) = delete;
    CTradeBusiWndManager& operator=(const CTradeBusiWndManager&) = delete;
    ~CTradeBusiWndManager() = default;

    void* QueryInterface(int id) override;
    int ShowLoginDialog() override;
    // Always returns 0, so the result can't be used to detect a failed registration.
    int RegisterBusinessWnd(const char* menuPath, ITradeBusiWnd* prototype) override;
    void RegisterFlashOrderDlg(IFlashOrerDlg* dlg) override;
    SAccountInfo* GetCurrentAccount() override;
    void UpdateCurrentAccountCredentials(const char* custCert, const char* password) override;
    BOOL SendRequest(unsigned* requestId, int functionCode, const void* buffer, unsigned length, HWND replyWnd,
                     int timeoutSeconds) override;
    // The same request as SendRequest with the sender's default timeout filled in.
    BOOL SendRequestDefault(unsigned* requestId, int functionCode, const void* buffer, unsigned length,
                            HWND replyWnd) override;
    void CancelRequest(unsigned* requestId) override;
    void SendFundQuery(unsigned* requestId, HWND replyWnd) override;
    void SendPositionQuery(unsigned* requestId, HWND replyWnd, const char* poststr) override;
    void SendQuery410504(unsigned* requestId, HWND replyWnd) override;
    BOOL ParseAnswer(const void* answerBody, std::string* function, CTextTable* table, BOOL append) override;
    BOOL OpenBusinessFunction(const char* menuPath, int flag) override;
    // Always returns 0, whether or not anything was exported. context is handed on together with
    // cellText.
    int ExportData(const char* name, int rowCount, int columnCount, ExportCellTextFunction cellText,
                   void* context) override;
    int ShowConfirmDialog(const char* text, const char* caption, int textColour, const char* buttonText) override;
    BOOL GetMarketName(char market, std::string* name) override;
    std::string GetOrderStatusText(char status) override;
    std::string GetCurrencyName(char currency) override;
    BOOL IsBuyBsFlag(const char* bsflag) override;
    const char* GetBsFlagName(const char* bsflag) override;
    const char* GetMappedText(const char* key) override;
    std::string GetPriceFormat(int priceUnit) override;
    const char* GetDictItemName(const char* dictKey, const char* subitem) override;
    SListColCfg* GetListColumnConfig(const char* listPath) override;
    std::string* GetFundListText(std::string* out, const char* code, int field) override;
    int ShowExitDialog() override;
    // Null when owner is null or has no window, or when the session has no host or small font.
    IDlgPriceInterface* ShowPricePanel(ITradeBusiWnd* owner) override;
    void FillRequestHeader(char* buffer, const void* loginRecord) override;
    SSystemStatusInfo* GetSystemStatus() override;
    BOOL ShowColumnOrderDialog(const char* listPath) override;
    SListColCfg* GetUserListColumnConfig(const char* listPath) override;
    BOOL ShowColumnSumDialog(const char* listPath) override;
    BOOL HasAccountRight(const char* secuid, const char* right) override;
    // Takes menu 0 to 2; null for another number or while there is no trade view.
    ICommandItem* GetMenuCommandItem(int menu) override;
    void SaveUserListColumnConfig(const char* listPath, const std::vector<SListColItem>* columns) override;
    BOOL SendToZeltClient(void* packet) override;
    // Either pointer may be null when the caller wants only the other value.
    void GetServerDateTime(int* date, int* time) override;
    int GetExitUpdateFlag() override;
    int GetProductId() override;
    void SetPushWindow(HWND wnd) override;
    void ClearPushWindow() override;
    void ExportListCtrl(const char* name, HWND listCtrl, int flag) override;
    const char* GetStockNameSuffix(const char* code, std::string market) override;

private:
    // Held by value, which keeps the references usable after the caller's own bundle is gone.
    SManagerParts m_parts;
};
