/*
 * Answers the manager's operations with constants, so a window under test can call them without a
 * central plug-in, and a derived class replaces the ones whose effect it checks. No state is kept:
 * registered windows, saved column settings and the push window are dropped. Output parameters are
 * left as the caller set them, so the return value alone tells that nothing was delivered.
 */
#pragma once

// A manager whose every working position does nothing and answers "nothing there" (0, FALSE,
// null, empty text). Tests and test plug-ins derive from it and override what they need.
#include "Common/Interfaces/CTradeBusiWndManagerFixed.h"

#include <string>
#include <vector>

class StubTradeBusiWndManager : public CTradeBusiWndManagerFixed {
public:
    void* QueryInterface(int) override { return nullptr; }
    int ShowLoginDialog() override { return 0; }
    int ShowExitDialog() override { return 0; }
    int GetExitUpdateFlag() override { return 0; }
    int RegisterBusinessWnd(const char*, ITradeBusiWnd*) override { return 0; }
    void RegisterFlashOrderDlg(IFlashOrerDlg*) override {}
    SAccountInfo* GetCurrentAccount() override { return nullptr; }
    void UpdateCurrentAccountCredentials(const char*, const char*) override {}
    // The request id is not written and no answer will be posted to the window; a test that waits
    // for one has to override this and deliver it itself.
    BOOL SendRequest(unsigned*, int, const void*, unsigned, HWND, int) override { return FALSE; }
    BOOL SendRequestDefault(unsigned*, int, const void*, unsigned, HWND) override { return FALSE; }
    void CancelRequest(unsigned*) override {}
    void SendFundQuery(unsigned*, HWND) override {}
    void SendPositionQuery(unsigned*, HWND, const char*) override {}
    void SendQuery410504(unsigned*, HWND) override {}
    // The error text and the table stay as passed in, so an override that reports a failure with a
    // message must fill the string too.
    BOOL ParseAnswer(const void*, std::string*, CTextTable*, BOOL) override { return FALSE; }
    BOOL OpenBusinessFunction(const char*, int) override { return FALSE; }
    // Returns 0 without calling the cell function, so the list's cells are never read;
    // RecordedExport::Record can serve an override that needs them.
    int ExportData(const char*, int, int, ExportCellTextFunction, void*) override { return 0; }
    int ShowConfirmDialog(const char*, const char*, int, const char*) override { return 0; }
    BOOL GetMarketName(char, std::string*) override { return FALSE; }
    std::string GetOrderStatusText(char) override { return {}; }
    std::string GetCurrencyName(char) override { return {}; }
    BOOL IsBuyBsFlag(const char*) override { return FALSE; }
    // An empty literal rather than null, so that a caller may build a std::string from the result;
    // the same holds for the other const char* answers below.
    const char* GetBsFlagName(const char*) override { return ""; }
    const char* GetMappedText(const char*) override { return ""; }
    std::string GetPriceFormat(int) override { return {}; }
    const char* GetDictItemName(const char*, const char*) override { return ""; }
    SListColCfg* GetListColumnConfig(const char*) override { return nullptr; }
    // Null rather than the string passed in, which stays unchanged; a caller that dereferences the
    // result needs an override.
    std::string* GetFundListText(std::string*, const char*, int) override { return nullptr; }
    IDlgPriceInterface* ShowPricePanel(ITradeBusiWnd*) override { return nullptr; }
    void FillRequestHeader(char*, const void*) override {}
    SSystemStatusInfo* GetSystemStatus() override { return nullptr; }
    BOOL ShowColumnOrderDialog(const char*) override { return FALSE; }
    SListColCfg* GetUserListColumnConfig(const char*) override { return nullptr; }
    BOOL ShowColumnSumDialog(const char*) override { return FALSE; }
    BOOL HasAccountRight(const char*, const char*) override { return FALSE; }
    ICommandItem* GetMenuCommandItem(int) override { return nullptr; }
    void SaveUserListColumnConfig(const char*, const std::vector<SListColItem>*) override {}
    BOOL SendToZeltClient(void*) override { return FALSE; }
    // Neither the date nor the time is written, so the caller's initial values stand.
    void GetServerDateTime(int*, int*) override {}
    int GetProductId() override { return 0; }
    void SetPushWindow(HWND) override {}
    void ClearPushWindow() override {}
    void ExportListCtrl(const char*, HWND, int) override {}
    const char* GetStockNameSuffix(const char*, std::string) override { return ""; }

protected:
    // Protected, so a manager is destroyed as its derived type, not through this class.
    ~StubTradeBusiWndManager() = default;
};
