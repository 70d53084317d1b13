#pragma once

// The flash-order dialog ("闪电下单", 1030): one limit or market-price order of a security
// whose code and price another program sent the trading view. It looks the security up,
// offers the order types of its market, fills the quantity from the account's flash-order
// settings when the maximum arrives, runs the buy window's pre-trade checks, confirms, sends
// one order and closes once the order is answered. Modeless; the host's main window is
// disabled while it exists. UI thread.
#include "Business/Pentrix/Shared/OrderCommandRecords.h"
#include "Business/Pentrix/SpecialOrders/COrderCommandDialog.h"
#include "Business/Pentrix/SpecialOrders/FlashOrderSettings.h"

#include <array>
#include <memory>
#include <string>

class CCustomizeStatic;
class CFieldWalk;
class COrderSpin;
class CPriceEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct SFlashOrderType;

class CFlashOrderDlg final : public COrderCommandDialog {
public:
    enum ControlId : int {
        kSettings = 3,
        kFirstFraction = 1022,  // 1/2 .. 1/5: 1022 .. 1025
        kOrderType = 1040,
        kPriceCaption = 1140,
        kPrice = 1141,
        kShareholder = 1145,
        kAll = 1155,
        kPriceSpin = 1226,
        kMaximum = 1228,
        kQuantity = 1229,
        kQuantitySpin = 1230,
        kCustomerName = 1231,
        kFundAccount = 1232,
        kCodeAndName = 1233,
        kMaximumCaption = 1234,
        kQuantityCaption = 1235,
        kQuantityUnit = 1236,
        kMaximumUnit = 1237,
        kPriceUnit = 1238,
    };
    static constexpr int kTemplateId = 1030;

    CFlashOrderDlg(const SFlashOrderCommand& command, CWnd* parent = nullptr);
    ~CFlashOrderDlg() override;

    // The command with the market the security answer gave.
    [[nodiscard]] const SFlashOrderCommand& Command() const { return m_command; }
    [[nodiscard]] const FlashOrderSettings& Settings() const { return m_settings; }
    // The selected order type; null before the list is filled.
    [[nodiscard]] const SFlashOrderType* SelectedType() const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnSecurityInfoAnswer() override;
    void OnMaxQuantityAnswer(CTextTable* table) override;
    void OnReitsExpansionParams() override;
    void OnFundTradeAttributes() override;

private:
    struct SSubmitInput;

    void MakeControls();
    void ConnectControls();
    void FillAccountInfo();
    void FillOrderTypes();
    void OnOrderTypeChange();
    void ApplyTypeCaptions(const SFlashOrderType& type);
    void OnFraction(int index);
    void OnQuantityTyped();
    void OnSettingsButton();
    // Asks the maximum for the selected type and the price edit, when both are there; the
    // price of a market order whose edit is off is "0".
    void RequestMaximum();
    void ShowQuantity(std::int32_t quantity);
    [[nodiscard]] std::string Field(const char* column) const;
    [[nodiscard]] bool SecurityTakesProtection() const;
    [[nodiscard]] bool ProtectionExpected() const;
    // The host's main window again, once, however the dialog ends.
    void ReleaseMainWindow();
    void Finish(int result);

    // The submit's steps; each false stops it with the dialog open.
    bool ReadSubmitInput(SSubmitInput& input);
    bool RunPreTradeChecks(SSubmitInput& input);
    bool RunDocumentSteps(SSubmitInput& input);
    bool AddReitsNotes(SSubmitInput& input);
    bool ConfirmAndSend(const SSubmitInput& input, const COrderPressHold::CPress& press);

    SFlashOrderCommand m_command;
    FlashOrderSettings m_settings;
    std::string m_settingsPath;
    std::string m_initialPrice;
    std::string m_name;  // from the security answer
    std::int32_t m_maximumValue = 0;
    std::int32_t m_savedMaximum = 0;
    std::int32_t m_quantityValue = 0;
    int m_fraction = -1;
    int m_buyUnit = 0;
    bool m_firstMaximum = true;
    bool m_mainWindowDisabled = false;

    QLabel* m_customerName = nullptr;
    QLabel* m_fundAccount = nullptr;
    QComboBox* m_shareholder = nullptr;
    CCustomizeStatic* m_codeAndName = nullptr;
    QComboBox* m_orderType = nullptr;
    QLabel* m_priceCaption = nullptr;
    CPriceEdit* m_price = nullptr;
    COrderSpin* m_priceSpin = nullptr;
    QLabel* m_priceUnit = nullptr;
    QLabel* m_maximumCaption = nullptr;
    QLineEdit* m_maximum = nullptr;
    QLabel* m_quantityCaption = nullptr;
    QLineEdit* m_quantity = nullptr;
    COrderSpin* m_quantitySpin = nullptr;
    QLabel* m_quantityUnit = nullptr;
    QLabel* m_maximumUnit = nullptr;
    std::array<QRadioButton*, 4> m_fractions{};
    QPushButton* m_all = nullptr;
    QPushButton* m_settingsButton = nullptr;
    QPushButton* m_submit = nullptr;
    QPushButton* m_cancel = nullptr;
    std::unique_ptr<CFieldWalk> m_keyWalk;
};
