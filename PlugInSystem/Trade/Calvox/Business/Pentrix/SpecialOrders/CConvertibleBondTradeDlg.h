#pragma once

// The convertible-bond dialog ("可转债交易", 3109): one conversion ("0G") or put-back ("0H")
// of a bond whose code and price another program sent the trading view. It looks the bond up
// (a code of both exchanges asks which is meant), asks the maximum with "G" or "H", confirms
// and sends one 410411, and closes once the order is answered. Modeless. UI thread.
#include "Business/Pentrix/Shared/OrderCommandRecords.h"
#include "Business/Pentrix/SpecialOrders/COrderCommandDialog.h"

#include <cstdint>
#include <memory>
#include <string>

class CFieldWalk;
class COrderSpin;
class CPriceEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CConvertibleBondTradeDlg final : public COrderCommandDialog {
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
        kMaximumCaption = 1166,  // no id of its own in the form; named here for the tests
    };
    static constexpr int kTemplateId = 3109;

    CConvertibleBondTradeDlg(const SConvertibleBondCommand& command, CWnd* parent = nullptr);
    ~CConvertibleBondTradeDlg() override;

    // The data row of the security answer the dialog uses; -1 none.
    [[nodiscard]] int ChosenRow() const { return m_row; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

    void OnSecurityInfoAnswer() override;
    void OnMaxQuantityAnswer(CTextTable* table) override;

private:
    void MakeControls();
    void ConnectControls();
    void OnCodeChange();
    void ClearFields();
    void RequestMaximum();
    [[nodiscard]] bool Conversion() const;
    [[nodiscard]] std::string RowField(const char* column) const;
    bool SubmitChecked(const COrderPressHold::CPress& press);

    SConvertibleBondCommand m_command;
    std::string m_name;
    float m_price = 0.0F;
    std::int32_t m_maximumValue = 0;
    int m_row = -1;
    bool m_priceChanged = false;

    QComboBox* m_operation = nullptr;
    QComboBox* m_shareholder = nullptr;
    QLabel* m_codeCaption = nullptr;
    QLineEdit* m_code = nullptr;
    QLabel* m_nameCaption = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QLabel* m_priceCaption = nullptr;
    CPriceEdit* m_priceEdit = nullptr;
    COrderSpin* m_priceSpin = nullptr;
    QLabel* m_maximumCaption = nullptr;
    QLineEdit* m_maximum = nullptr;
    QPushButton* m_all = nullptr;
    QLabel* m_quantityCaption = nullptr;
    CPriceEdit* m_quantity = nullptr;
    COrderSpin* m_quantitySpin = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    std::unique_ptr<CFieldWalk> m_keyWalk;
};
