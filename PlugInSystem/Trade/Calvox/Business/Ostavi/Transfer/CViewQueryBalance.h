#pragma once

// The bank balance form ("\股票\银证业务\银行余额", form 6001): the bank, the passwords the bank
// needs for a balance query (kind '4'), the currency; "查询" sends 410606 without a question.
// The bank answers late, so the reply normally carries a serial to look up in the transfer
// records; a balance that came with it shows in the balance field. UI thread.
#include "Business/Ostavi/Transfer/CBankFormView.h"

class QLineEdit;

class CViewQueryBalance final : public CBankFormView {
public:
    enum FormControlId : int {
        kBalanceCaption = 6030,  // the form's own caption without an id of its own
        kBalance = 6011,
        kSubmit = 6012,
    };
    static constexpr const char* kPath = "\\股票\\银证业务\\银行余额";

    CViewQueryBalance() : CBankFormView(kPath) {}

    ITradeBusiWnd* NewInstance() override { return new CViewQueryBalance; }
    [[nodiscard]] static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CViewQueryBalance; }

protected:
    void MakeFormControls() override;
    std::vector<SFormRow> RowsAbovePasswords() override;
    std::vector<SFormRow> RowsBelowCurrency() override;
    [[nodiscard]] char TransferKind() const override { return kBalanceQuery; }
    void FillInput(SBankFormInput&) const override {}
    [[nodiscard]] const char* SubmitFunction() const override { return "410606"; }
    [[nodiscard]] const char* SubmitTimeoutText() const override { return "请求账户余额信息超时！"; }
    void AddSubmitFields(CRequestTable&, const SBankFormCheck&) override;
    void OnSubmitAccepted(const CTextTable& answer) override;
    void OnBankChosen(int row) override;
    [[nodiscard]] std::vector<QWidget*> TabStops() const override;
    [[nodiscard]] bool ShowsTopRowsEarly() const override { return false; }

private:
    QLabel* m_balanceCaption = nullptr;
    QLineEdit* m_balance = nullptr;
    // The bank and currency items the balance was last asked for: its answer is shown only
    // while the form still names them.
    int m_askedBank = -1;
    int m_askedCurrency = -1;
};
