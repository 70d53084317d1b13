#pragma once

// A market-price order view: instead of a price the investor picks a market order type from
// the list the chosen shareholder's exchange offers for the security; where the exchange wants
// one, a protection price goes in the order's price field. The bsflag is "0" and the type's
// letter; the maximum-quantity request carries the letter alone. The buy and the sell view are
// this view with their own form table (MarketOrderForm.h); what only buying does (funds, the
// fund documents and their signing, the REITs special-risk question) follows the side. UI thread.
#include "Business/Pentrix/OrderEntry/COrderViewBase.h"
#include "Business/Pentrix/OrderEntry/MarketOrderForm.h"

#include <array>
#include <cstdint>
#include <string>

class CCustomizeStatic;
class COrderSpin;
class CPriceEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

class CMarketOrderView : public COrderViewBase {
public:
    explicit CMarketOrderView(const SMarketOrderForm& form);

    // The submit step (button, Enter on the quantity, a double click in the panel).
    void OnSubmit();
    [[nodiscard]] const SMarketOrderForm& Form() const { return m_form; }
    [[nodiscard]] bool ProtectionShown() const { return m_protectionShown; }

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

    void OnQuoteAnswer(std::span<const BYTE> quoteData) override;
    void OnSecurityInfoAnswer() override;
    void OnMaxQuantityAnswer(CTextTable* table) override;

private:
    [[nodiscard]] bool SecurityLoaded() const;
    void MakeControls();
    void ConnectControls();
    void RebuildOrderTypes();
    void OnShareholderChanged();
    void UpdateProtectionRow();
    void RequestMaximum();
    void OnFractionRadio(int index);
    void ClearFraction();
    void StepProtection(int direction);
    void StepQuantity(int direction);
    void ShowAvailableFunds(const std::string& moneytype);

    const SMarketOrderForm& m_form;
    QComboBox* m_shareholder = nullptr;
    QLineEdit* m_code = nullptr;
    CCustomizeStatic* m_name = nullptr;
    QComboBox* m_orderType = nullptr;
    QLabel* m_protectionCaption = nullptr;
    CPriceEdit* m_protection = nullptr;
    COrderSpin* m_protectionSpin = nullptr;
    QLabel* m_protectionUnit = nullptr;
    QLineEdit* m_funds = nullptr;
    QLabel* m_maximumCaption = nullptr;
    QLineEdit* m_maximum = nullptr;
    QPushButton* m_all = nullptr;
    QLabel* m_unitCaption = nullptr;
    QLabel* m_quantityUnit = nullptr;
    std::array<QRadioButton*, 4> m_fractions{};
    QLabel* m_quantityCaption = nullptr;
    QLineEdit* m_quantity = nullptr;
    COrderSpin* m_quantitySpin = nullptr;
    QPushButton* m_submit = nullptr;

    std::uint32_t m_maximumValue = 0;
    int m_quantityValue = 0;
    int m_fraction = -1;
    bool m_protectionShown = false;
};
