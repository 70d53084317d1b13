#pragma once

// A limit order view: the investor types a six-digit code, a limit price and a quantity (or an
// amount of money), picks a shareholder account, confirms, and the view sends the order. Beside
// its form it shows the central plug-in's price panel and the holdings list. It asks the
// trading server through its request part: the security information when a code is complete,
// then the quote (again every 3 s) and the maximum quantity; the funds and the holdings on
// every refresh. The buy and the sell view are this view with their own form table
// (LimitOrderForm.h); what only buying does (available funds, the market choice, the fund
// documents and their signing, the delisting right) follows the table's side. UI thread.
#include "Business/Pentrix/OrderEntry/COrderViewBase.h"
#include "Business/Pentrix/OrderEntry/LimitOrderForm.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CCustomizeStatic;
class COrderSpin;
class CPriceEdit;
class CStaticBtn;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CLimitOrderView : public COrderViewBase {
public:
    explicit CLimitOrderView(const SLimitOrderForm& form);

    // The submit step (button, Enter on the quantity, a double click in the panel).
    void OnSubmit();
    [[nodiscard]] const SLimitOrderForm& Form() const { return m_form; }
    [[nodiscard]] int Quantity() const { return m_quantityValue; }
    [[nodiscard]] std::uint32_t Maximum() const { return m_maximumValue; }

protected:
    void BuildForm() override;
    void FinishCreate() override;
    [[nodiscard]] QComboBox* ShareholderCombo() const override { return m_shareholder; }
    [[nodiscard]] QLineEdit* CodeEdit() const override { return m_code; }
    [[nodiscard]] QWidget* NextField(QWidget* focus) const override;
    void Submit() override { OnSubmit(); }
    void OnAccountSwitched() override;
    void OnPriceSelected(WPARAM wParam, LPARAM lParam) override;
    void OnJumpPrice(float price) override;
    void ClearSecurityFields() override;

    void OnQuoteAnswer(std::span<const BYTE> quoteData) override;
    void OnSecurityInfoAnswer() override;
    void OnMaxQuantityAnswer(CTextTable* table) override;
    void OnRepoDaysAnswer() override;

private:
    void MakeControls();
    void ConnectControls();
    void BindMessages();
    void ApplySecurityInfo();
    void ShowAvailableFunds(const std::string& moneytype);
    void CheckDelistingRight();
    void RequestMaximum();
    void OnFractionRadio(int index);
    void OnAllClicked();
    void ClearFraction();
    void OnQuantityChange(bool amountField);
    void UpdateAmountHint();
    void SyncQuantityText();
    void ShowQuantityControls();
    void SetupQuantityModeLabel();
    void OnQuantityModeChanged(bool quantityMode);
    void StepPrice(int direction);
    void StepQuantity(int direction);
    void SetCaptions(bool financing);
    bool ConfirmOrder(const std::string& text, const std::string& stktype, const std::string& market);

    const SLimitOrderForm& m_form;
    QLineEdit* m_code = nullptr;
    CPriceEdit* m_price = nullptr;
    COrderSpin* m_priceSpin = nullptr;
    QLineEdit* m_quantity = nullptr;
    COrderSpin* m_quantitySpin = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_maximum = nullptr;
    QLineEdit* m_funds = nullptr;
    QComboBox* m_shareholder = nullptr;
    QComboBox* m_position = nullptr;
    CCustomizeStatic* m_name = nullptr;
    std::array<QRadioButton*, 4> m_fractions{};
    QPushButton* m_all = nullptr;
    QPushButton* m_submit = nullptr;
    QPushButton* m_clear = nullptr;
    QLabel* m_priceCaption = nullptr;
    QLabel* m_maximumCaption = nullptr;
    CStaticBtn* m_quantityMode = nullptr;
    QLabel* m_unitCaption = nullptr;
    QLabel* m_quantityUnit = nullptr;
    QLabel* m_fundsUnit = nullptr;
    QLabel* m_hint1 = nullptr;
    QLabel* m_hint2 = nullptr;
    QLabel* m_amountHint = nullptr;

    std::uint32_t m_maximumValue = 0;
    int m_quantityValue = 0;
    int m_fraction = -1;
    bool m_quantityModeFlag = true;
    bool m_ordinary = true;  // false: a repo's financing buy or securities-lending sell
};
