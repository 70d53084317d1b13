#pragma once

// The warrant exercise view ("\股票\其他业务\权证行权", form 1003): the investor exercises
// warrants at a price, the whole available quantity or a fraction of it in buy units, with one
// order of business flag "10". The view asks no maximum of its own: the available quantity is
// what a maximum answer last brought (0 before). UI thread.
#include "Business/Pentrix/OrderEntry/COrderViewBase.h"

#include <array>
#include <string>

class COrderSpin;
class CCustomizeStatic;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CWarrantExerciseView final : public COrderViewBase {
public:
    enum ControlId : int {
        kCode = 1002,
        kPriceSpin = 1005,
        kPrice = 1008,
        kQuantitySpin = 1014,
        kQuantity = 1017,
        kAll = 1019,
        kFirstFraction = 1022,
        kSubmit = 1030,
        kFunds = 1052,
        kPriceCaption = 1059,
        kAvailable = 1108,
        kQuantityCaption = 1142,
        kShareholder = 1145,
        kName = 1146,
    };
    static constexpr const char* kPath = "\\股票\\其他业务\\权证行权";

    CWarrantExerciseView();

    // The holdings and the security of the typed code are asked again.
    void Refresh() override
    {
        COrderViewBase::Refresh();
        LookUpShownCode();
    }
    ITradeBusiWnd* NewInstance() override { return new CWarrantExerciseView; }
    void OnExercise();

protected:
    void BuildForm() override;
    void FinishCreate() override {}
    [[nodiscard]] QComboBox* ShareholderCombo() const override { return m_shareholder; }
    [[nodiscard]] QLineEdit* CodeEdit() const override { return m_code; }
    [[nodiscard]] QWidget* NextField(QWidget* focus) const override;
    void Submit() override { OnExercise(); }
    void OnAccountSwitched() override;
    void OnPriceSelected(WPARAM, LPARAM) override {}
    void ClearSecurityFields() override;

    void OnQuoteAnswer(std::span<const BYTE> quoteData) override;
    void OnSecurityInfoAnswer() override;
    void OnFundsAnswer() override;
    void OnMaxQuantityAnswer(CTextTable* table) override;

private:
    void MakeControls();
    void ConnectControls();
    void OnFractionRadio(int index);
    void ClearFraction();
    void ShowAvailableFunds();

    QComboBox* m_shareholder = nullptr;
    QLineEdit* m_code = nullptr;
    CCustomizeStatic* m_name = nullptr;
    QLineEdit* m_price = nullptr;
    COrderSpin* m_priceSpin = nullptr;
    QLineEdit* m_available = nullptr;
    QLineEdit* m_quantity = nullptr;
    COrderSpin* m_quantitySpin = nullptr;
    QLineEdit* m_funds = nullptr;
    QPushButton* m_all = nullptr;
    QPushButton* m_submit = nullptr;
    std::array<QRadioButton*, 4> m_fractions{};
    int m_fraction = -1;
};
