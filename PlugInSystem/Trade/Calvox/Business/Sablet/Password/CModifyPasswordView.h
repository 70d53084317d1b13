#pragma once

// The password change (form 1022): the trading password (410302) or the fund password (410303)
// of the current fund account, checked locally first. After the counter has taken a new trading
// password the central plug-in gets it with the customer certificate the counter returned, and
// in the conditional-order edition the user is registered anew with that server (6105).
// A change of a kind is refused while the last one of that kind is unanswered, so an answer is
// never lost and the held credentials follow the counter. Every buffer that held a password is
// wiped once it has been sent or answered, and when the view closes; the edits keep their text.
// UI thread.
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Common/Records/SPolicyUserInfo.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <memory>
#include <string>
#include <vector>

class ITradeBusiWndManager;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct TradeEventRecord;

// The view's buffers that hold passwords at some time. Shared so that a test can still read
// them after the view has deleted itself.
struct SPasswordBuffers {
    std::string newTradingPassword;  // the new trading password last sent, until its answer
    std::vector<BYTE> request;       // the last change request as sent
    PolicyUserInfo userInfo{};       // the last 6105 record
};

class CModifyPasswordView final : public CWidgetWnd, public ITradeBusiWnd {
public:
    enum ControlId : int {
        kHint = 1037,
        kKind = 1038,
        kCurrent = 1039,
        kNew = 1040,
        kConfirm = 1041,
        kSubmit = 1042,
        kCurrentLabel = 1043,
        kNewLabel = 1044,
        kConfirmLabel = 1045,
    };
    static constexpr int kCurrentLimit = 12;
    static constexpr int kNewLimit = 8;

    CModifyPasswordView();
    ~CModifyPasswordView() override;

    // ITradeBusiWnd, in its slot order
    void* QueryInterface(int id) override;
    BOOL Create(IView* host) override;
    void Close() override;
    HWND GetHwnd() override { return GetSafeHwnd(); }
    void Refresh() override {}
    ITradeBusiWnd* NewInstance() override { return new CModifyPasswordView; }
    // Enter, Tab, Down and Up move along the kind, the three edits and the button; Enter in
    // the confirmation submits.
    BOOL PreTranslateMessage(MSG* msg) override;
    void Reserved7(void*, void*) override {}

    static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CModifyPasswordView; }

    void OnSubmit();
    [[nodiscard]] unsigned TradingId() const { return m_tradingId; }
    [[nodiscard]] unsigned FundId() const { return m_fundId; }
    [[nodiscard]] std::shared_ptr<const SPasswordBuffers> Buffers() const { return m_buffers; }

private:
    void BuildForm();
    void OnKindChanged();
    void CheckInput(QLineEdit* edit, int limit);
    void ModifyTradePassword(ITradeBusiWndManager& manager);
    void ModifyFundPassword(ITradeBusiWndManager& manager);
    // The box of a failed check, then the edit emptied and focused.
    void Refuse(const char* text, QLineEdit* edit);
    // The new password and its confirmation: each at least six characters, both equal; a
    // failed check has shown its box.
    [[nodiscard]] bool AcceptNewEntries(const std::string& fresh, const char* shortNew, const char* shortConfirm);
    // Sends the request text as a 2015 request under *slot; the text and the buffer are wiped.
    void SendChange(ITradeBusiWndManager& manager, std::string text, unsigned* slot);
    void SendUserInfoUpdate(ITradeBusiWndManager& manager);
    LRESULT OnTradeEvent(const TradeEventRecord* record);
    void OnAnswer(const TradeEventRecord& record);
    void ResetInput();
    void WipeTradingPassword();
    void WipeBuffers();
    [[nodiscard]] std::string Text(const QLineEdit* edit) const;

    std::shared_ptr<SPasswordBuffers> m_buffers = std::make_shared<SPasswordBuffers>();
    unsigned m_tradingId = 0;
    unsigned m_fundId = 0;

    QLabel* m_hint = nullptr;
    QComboBox* m_kind = nullptr;
    QLineEdit* m_current = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_confirm = nullptr;
    QPushButton* m_submit = nullptr;
    QLabel* m_currentLabel = nullptr;
    QLabel* m_newLabel = nullptr;
    QLabel* m_confirmLabel = nullptr;
};
