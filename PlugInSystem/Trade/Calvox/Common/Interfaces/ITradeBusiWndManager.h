#pragma once

// The central plug-in's service interface (query id 5622): login, the business-window
// registry, the current account, sending and cancelling requests, parsing answers, the shared
// dialogs and lookups, and the exit decision. The host and every business plug-in call it by
// position, so all 102 operations keep their places: the named ones work, every ReservedNNN
// is a fixed operation without effect whose result is noted beside it (arguments are
// pointer-sized, whatever a caller passes). Everything runs on the UI thread. Texts handed out
// as const char* belong to the central plug-in and stay valid until the table they come from
// changes; callers copy them.
#include "Common/Interfaces/IGeneric.h"
#include "Platform/Win32Types.h"

#include <cstdint>
#include <string>
#include <vector>

class CTextTable;
class ICommandItem;
class IDlgPriceInterface;
class IFlashOrerDlg;
class ITradeBusiWnd;
class SAccountInfo;
struct SListColCfg;
struct SListColItem;
struct SSystemStatusInfo;

// The cell texts of ExportData's data source: (context, row, column) -> text (UTF-8).
using ExportCellTextFunction = std::string (*)(void* context, int row, int column);

class ITradeBusiWndManager : public IGeneric {
public:
    void* QueryInterface(int id) override = 0;                                                     // 0
    virtual int ShowLoginDialog() = 0;                                                             // 1
    virtual int RegisterBusinessWnd(const char* menuPath, ITradeBusiWnd* prototype) = 0;           // 2
    virtual void RegisterFlashOrderDlg(IFlashOrerDlg* dlg) = 0;                                    // 3
    virtual SAccountInfo* GetCurrentAccount() = 0;                                                 // 4
    virtual void UpdateCurrentAccountCredentials(const char* custCert, const char* password) = 0;  // 5
    virtual BOOL SendRequest(unsigned* requestId, int functionCode, const void* buffer, unsigned length, HWND replyWnd,
                             int timeoutSeconds) = 0;  // 6
    virtual BOOL SendRequestDefault(unsigned* requestId, int functionCode, const void* buffer, unsigned length,
                                    HWND replyWnd) = 0;                                                           // 7
    virtual void CancelRequest(unsigned* requestId) = 0;                                                          // 8
    virtual void SendFundQuery(unsigned* requestId, HWND replyWnd) = 0;                                           // 9
    virtual void SendPositionQuery(unsigned* requestId, HWND replyWnd, const char* poststr) = 0;                  // 10
    virtual void SendQuery410504(unsigned* requestId, HWND replyWnd) = 0;                                         // 11
    virtual BOOL ParseAnswer(const void* answerBody, std::string* function, CTextTable* table, BOOL append) = 0;  // 12
    virtual BOOL OpenBusinessFunction(const char* menuPath, int flag) = 0;                                        // 13
    virtual int ExportData(const char* name, int rowCount, int columnCount, ExportCellTextFunction cellText,
                           void* context) = 0;  // 14
    virtual int ShowConfirmDialog(const char* text, const char* caption, int textColour,
                                  const char* buttonText) = 0;                                                  // 15
    virtual BOOL GetMarketName(char market, std::string* name) = 0;                                             // 16
    virtual std::string GetOrderStatusText(char status) = 0;                                                    // 17
    virtual std::string GetCurrencyName(char currency) = 0;                                                     // 18
    virtual BOOL IsBuyBsFlag(const char* bsflag) = 0;                                                           // 19
    virtual const char* GetBsFlagName(const char* bsflag) = 0;                                                  // 20
    virtual const char* GetMappedText(const char* key) = 0;                                                     // 21
    virtual std::string GetPriceFormat(int priceUnit) = 0;                                                      // 22
    virtual const char* GetDictItemName(const char* dictKey, const char* subitem) = 0;                          // 23
    virtual SListColCfg* GetListColumnConfig(const char* listPath) = 0;                                         // 24
    virtual std::string* GetFundListText(std::string* out, const char* code, int field) = 0;                    // 25
    virtual int ShowExitDialog() = 0;                                                                           // 26
    virtual IDlgPriceInterface* ShowPricePanel(ITradeBusiWnd* owner) = 0;                                       // 27
    virtual void FillRequestHeader(char* buffer, const void* loginRecord) = 0;                                  // 28
    virtual SSystemStatusInfo* GetSystemStatus() = 0;                                                           // 29
    virtual BOOL ShowColumnOrderDialog(const char* listPath) = 0;                                               // 30
    virtual SListColCfg* GetUserListColumnConfig(const char* listPath) = 0;                                     // 31
    virtual BOOL ShowColumnSumDialog(const char* listPath) = 0;                                                 // 32
    virtual BOOL HasAccountRight(const char* secuid, const char* right) = 0;                                    // 33
    virtual ICommandItem* GetMenuCommandItem(int menu) = 0;                                                     // 34
    virtual void SaveUserListColumnConfig(const char* listPath, const std::vector<SListColItem>* columns) = 0;  // 35
    virtual BOOL SendToZeltClient(void* packet) = 0;                                                            // 36
    virtual void GetServerDateTime(int* date, int* time) = 0;                                                   // 37
    virtual int GetExitUpdateFlag() = 0;                                                                        // 38
    virtual int GetProductId() = 0;                                                                             // 39
    virtual void SetPushWindow(HWND wnd) = 0;                                                                   // 40
    virtual void ClearPushWindow() = 0;                                                                         // 41
    virtual int Reserved042(std::intptr_t, std::intptr_t) = 0;                                                  // 42: 0
    virtual void ExportListCtrl(const char* name, HWND listCtrl, int flag) = 0;                                 // 43
    virtual const char* Reserved044(std::intptr_t) = 0;                                                      // 44: ""
    virtual const char* Reserved045(std::intptr_t) = 0;                                                      // 45: ""
    virtual const char* Reserved046(std::intptr_t) = 0;                                                      // 46: ""
    virtual const char* Reserved047(std::intptr_t, std::intptr_t) = 0;                                       // 47: ""
    virtual int Reserved048(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) = 0;  // 48: 0
    virtual int ShowExitDialogOnSystemClose(int reason) = 0;                                                 // 49
    virtual void Reserved050(std::intptr_t) = 0;                                                             // 50
    virtual void Reserved051(std::intptr_t) = 0;                                                             // 51
    virtual int Reserved052(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) = 0;  // 52: 0
    virtual int Reserved053() = 0;                                                                           // 53: 0
    virtual int Reserved054() = 0;                                                                           // 54: 0
    virtual std::string Reserved055(std::intptr_t) = 0;  // 55: empty text
    virtual int Reserved056(std::intptr_t) = 0;          // 56: 0
    virtual int Reserved057(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                            std::intptr_t) = 0;                                                // 57: 0
    virtual void Reserved058(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) = 0;  // 58
    virtual void Reserved059(std::intptr_t, std::intptr_t) = 0;                                // 59
    virtual int Reserved060() = 0;                                                             // 60: 0
    virtual int Reserved061(std::intptr_t) = 0;                                                // 61: 0
    virtual int Reserved062(std::intptr_t) = 0;                                                // 62: 0
    virtual int Reserved063(std::intptr_t) = 0;                                                // 63: 0
    virtual void Reserved064(std::intptr_t, std::intptr_t, std::intptr_t) = 0;                 // 64
    virtual int Reserved065() = 0;                                                             // 65: 0
    virtual int Reserved066() = 0;                                                             // 66: 0
    virtual int Reserved067() = 0;                                                             // 67: 0
    virtual int Reserved068(std::intptr_t, std::intptr_t) = 0;                                 // 68: 0
    virtual void Reserved069(std::intptr_t) = 0;                                               // 69
    virtual int Reserved070() = 0;                                                             // 70: 0
    virtual void Reserved071(std::intptr_t) = 0;                                               // 71
    virtual int Reserved072(std::intptr_t) = 0;                                                // 72: 0
    virtual int Reserved073(std::intptr_t, std::intptr_t) = 0;                                 // 73: 0
    virtual int Reserved074() = 0;                                                             // 74: 0
    virtual int Reserved075() = 0;                                                             // 75: 0
    virtual void Reserved076(std::intptr_t) = 0;                                               // 76
    virtual void Reserved077() = 0;                                                            // 77
    virtual void Reserved078(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                             std::intptr_t) = 0;                                               // 78
    virtual void Reserved079(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) = 0;  // 79
    virtual int Reserved080(std::intptr_t, std::intptr_t) = 0;                                 // 80: 0
    virtual int Reserved081(std::intptr_t, std::intptr_t) = 0;                                 // 81: 0
    virtual void Reserved082(std::intptr_t) = 0;                                               // 82
    virtual void Reserved083(std::intptr_t) = 0;                                               // 83
    virtual void Reserved084(std::intptr_t) = 0;                                               // 84
    virtual void Reserved085() = 0;                                                            // 85
    virtual const char* GetStockNameSuffix(const char* code, std::string market) = 0;          // 86
    virtual void Reserved087(std::intptr_t, std::intptr_t, std::intptr_t) = 0;                 // 87
    virtual int Reserved088(std::intptr_t) = 0;                                                // 88: 0
    virtual int Reserved089(std::intptr_t) = 0;                                                // 89: 0
    virtual int Reserved090(std::intptr_t, std::intptr_t, std::intptr_t) = 0;                  // 90: 0
    virtual int Reserved091() = 0;                                                             // 91: 0
    virtual int Reserved092(std::intptr_t, std::intptr_t) = 0;                                 // 92: 0
    virtual void Reserved093(std::intptr_t) = 0;                                               // 93
    virtual int Reserved094() = 0;                                                             // 94: 0
    virtual bool Reserved095() = 0;                                                            // 95: false
    virtual int Reserved096(std::intptr_t, std::intptr_t) = 0;                                 // 96: 0
    virtual int Reserved097(std::intptr_t) = 0;                                                // 97: 0
    virtual int Reserved098(std::intptr_t) = 0;                                                // 98: 0
    virtual int Reserved099(std::intptr_t) = 0;                                                // 99: 0
    virtual void Reserved100(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) = 0;  // 100
    virtual void Reserved101(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) = 0;  // 101

protected:
    ~ITradeBusiWndManager() = default;
};
