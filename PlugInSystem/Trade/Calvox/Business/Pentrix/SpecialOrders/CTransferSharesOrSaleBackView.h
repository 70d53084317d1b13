#pragma once

// The conversion and put-back view ("\股票\其他业务\转股回售", form 1027): the investor converts
// convertible bonds into shares ("0G") or sells bonds back to the issuer ("0H"). The bond is
// looked up (a code of both exchanges asks which is meant), its underlying stock through
// "linkstk" for the growth-tier note of a conversion, the maximum asked with "G" or "H", and
// one order sent without a price. UI thread.
#include "Business/Pentrix/OrderEntry/COrderViewBase.h"

#include <cstdint>
#include <string>

class COrderSpin;
class CCustomizeStatic;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CTransferSharesOrSaleBackView final : public COrderViewBase {
public:
    enum ControlId : int {
        kCode = 1002,
        kPriceSpin = 1005,
        kPrice = 1008,
        kAll = 1019,
        kPriceCaption = 1059,
        kMaximum = 1108,
        kShareholder = 1145,
        kQuantityCaption = 1157,
        kOperation = 1159,
        kCodeCaption = 1160,
        kName = 1161,
        kNameCaption = 1162,
        kQuantity = 1163,
        kQuantitySpin = 1164,
        kSubmit = 1165,
    };
    enum class EOperation { Conversion = 0, PutBack = 1 };
    static constexpr const char* kPath = "\\股票\\其他业务\\转股回售";

    CTransferSharesOrSaleBackView();
    ~CTransferSharesOrSaleBackView() override;

    // The holdings and the security of the typed code are asked again.
    void Refresh() override
    {
        COrderViewBase::Refresh();
        LookUpShownCode();
    }
    ITradeBusiWnd* NewInstance() override { return new CTransferSharesOrSaleBackView; }
    void OnSubmit();
    [[nodiscard]] EOperation Operation() const;
    // The underlying stock's growth tier: 0 none, 1 the existing tier, 2 the newly registered.
    [[nodiscard]] int StarTier() const { return m_starTier; }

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
    void OnSecurityInfoRefused(const std::string& reason) override;
    void OnMaxQuantityAnswer(CTextTable* table) override;
    LRESULT RouteTradeEvent(WPARAM record, LPARAM lParam) override;

private:
    void MakeControls();
    void ConnectControls();
    void SetOperationCaptions();
    void ApplySecurityInfo();
    void RequestMaximum();
    void RequestLinkedStock(const std::string& code);
    [[nodiscard]] const char* Word() const;

    QComboBox* m_operation = nullptr;
    QComboBox* m_shareholder = nullptr;
    QLabel* m_codeCaption = nullptr;
    QLineEdit* m_code = nullptr;
    QLabel* m_nameCaption = nullptr;
    CCustomizeStatic* m_name = nullptr;
    QLabel* m_maximumCaption = nullptr;
    QLineEdit* m_maximum = nullptr;
    QLabel* m_quantityCaption = nullptr;
    QLineEdit* m_quantity = nullptr;
    COrderSpin* m_quantitySpin = nullptr;
    QPushButton* m_all = nullptr;
    QPushButton* m_submit = nullptr;
    QLabel* m_priceCaption = nullptr;
    QLineEdit* m_price = nullptr;
    COrderSpin* m_priceSpin = nullptr;

    std::uint32_t m_maximumValue = 0;
    unsigned m_linkedId = 0;  // the underlying stock's security information
    int m_starTier = 0;
};
