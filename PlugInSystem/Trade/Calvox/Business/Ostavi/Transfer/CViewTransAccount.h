#pragma once

// The bank-securities transfer form ("\股票\银证业务\银证转账", form 6000): the direction, the
// bank, the passwords the bank needs for that direction, the currency and the amount (shown in
// capitals as it is typed); after the question "您确定要%s资金%s%s吗？" it sends 410605 and shows
// the serial of the accepted request. UI thread.
#include "Business/Ostavi/Transfer/CBankFormView.h"

class CPriceEdit;

class CViewTransAccount final : public CBankFormView {
public:
    enum FormControlId : int {
        kDirectionCaption = 6022,
        kDirection = 6001,
        kRefreshBanks = 6003,
        kAmountCaption = 6021,
        kAmount = 6007,
        kCapitals = 6026,
        kSubmit = 6009,
    };
    static constexpr const char* kPath = "\\股票\\银证业务\\银证转账";
    static constexpr const char* kConfirmCaption = "确认提示";

    CViewTransAccount();

    ITradeBusiWnd* NewInstance() override { return new CViewTransAccount; }
    [[nodiscard]] static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CViewTransAccount; }

    [[nodiscard]] QComboBox* DirectionBox() const { return m_direction; }
    [[nodiscard]] CPriceEdit* AmountEdit() const { return m_amount; }

protected:
    void MakeFormControls() override;
    std::vector<SFormRow> RowsAbovePasswords() override;
    std::vector<SFormRow> RowsBelowCurrency() override;
    [[nodiscard]] char TransferKind() const override;
    void FillInput(SBankFormInput& input) const override;
    bool Confirm(const SBankFormCheck& check) override;
    [[nodiscard]] const char* SubmitFunction() const override { return "410605"; }
    [[nodiscard]] const char* SubmitTimeoutText() const override { return "请求转账信息超时！"; }
    void AddSubmitFields(CRequestTable& table, const SBankFormCheck& check) override;
    void OnSubmitAccepted(const CTextTable& answer) override;
    void OnBankChosen(int row) override;
    [[nodiscard]] std::vector<QWidget*> TabStops() const override;

private:
    void ShowCapitals();

    QLabel* m_directionCaption = nullptr;
    QComboBox* m_direction = nullptr;
    QPushButton* m_refreshBanks = nullptr;
    QLabel* m_amountCaption = nullptr;
    CPriceEdit* m_amount = nullptr;
    QLabel* m_capitals = nullptr;
};
