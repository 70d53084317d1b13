#pragma once

// An after-hours fixed-price view: one order at the security's fixed price in the after-hours
// trading period, on a Shanghai, Shenzhen or Beijing shareholder account. The price starts as the
// security's "fixprice" (cut to two decimals) until the first quote gives one; the quantity is
// typed or derived from an amount of money (the label beside it switches the two). The request
// part routes every answer and shows the order's result. The buy and the sell view are this view
// with their own form table (StarClosedOrderForm.h). UI thread.
#include "Business/Pentrix/OrderEntry/COrderViewBase.h"
#include "Business/Pentrix/SpecialOrders/StarClosedOrderForm.h"

#include <cstdint>

class CCustomizeStatic;
class COrderSpin;
class CPriceEdit;
class CStaticBtn;
class QLabel;

class CStarClosedOrderView : public COrderViewBase {
public:
    enum ControlId : int {
        kCode = 1002,
        kFunds = 1052,
        kUnitCaption = 1103,
        kQuantityUnit = 1104,
        kFundsUnit = 1117,
        kShareholder = 1145,
        kName = 1146,
        kHint = 1655,
        kClear = 1684,
    };

    explicit CStarClosedOrderView(const SStarClosedForm& form);

    void OnSubmit();
    [[nodiscard]] int Quantity() const { return m_quantityValue; }

protected:
    void BuildForm() override;
    void FinishCreate() override;
    [[nodiscard]] QComboBox* ShareholderCombo() const override { return m_shareholder; }
    [[nodiscard]] QLineEdit* CodeEdit() const override { return m_code; }
    [[nodiscard]] QWidget* NextField(QWidget* focus) const override;
    void Submit() override { OnSubmit(); }
    void OnAccountSwitched() override;
    void OnPriceSelected(WPARAM wParam, LPARAM lParam) override;
    void ClearSecurityFields() override;
    // Only the markets that trade after hours: Shanghai, Shenzhen and Beijing.
    using COrderViewBase::FillShareholderCombo;
    void FillShareholderCombo(QComboBox* combo) override;

    void OnQuoteAnswer(std::span<const BYTE> quoteData) override;
    void OnSecurityInfoAnswer() override;
    void OnMaxQuantityAnswer(CTextTable* table) override;

private:
    void MakeControls();
    void ConnectControls();
    void SetUpModeSwitch();
    void RequestMaximum();
    void OnModeChanged(bool quantityMode);
    void ShowQuantityControls();
    void OnQuantityEdited();
    void OnAmountEdited();
    void OnAllClicked();
    void StepPrice(int direction);
    void StepQuantity(int direction);
    // The quantity or amount field written from the quantity: "%d", or the amount at the price.
    void RewriteQuantityText();
    void UpdateHint();
    [[nodiscard]] QLineEdit* QuantityField() const;

    const SStarClosedForm& m_form;
    QComboBox* m_shareholder = nullptr;
    QLineEdit* m_code = nullptr;
    CCustomizeStatic* m_name = nullptr;
    CPriceEdit* m_price = nullptr;
    COrderSpin* m_priceSpin = nullptr;
    QLineEdit* m_maximum = nullptr;
    QLineEdit* m_funds = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_amount = nullptr;
    COrderSpin* m_quantitySpin = nullptr;
    CStaticBtn* m_modeSwitch = nullptr;
    QLabel* m_unitCaption = nullptr;
    QLabel* m_quantityUnit = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_all = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_submit = nullptr;

    std::uint32_t m_maximumValue = 0;
    int m_quantityValue = 0;
    bool m_quantityMode = true;
};
