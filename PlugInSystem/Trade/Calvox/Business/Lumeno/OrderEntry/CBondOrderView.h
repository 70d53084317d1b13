#pragma once

// The order entry every bond order window shares: the investor picks a shareholder account,
// types a six-digit code, the view looks the security up, shows the central plug-in's price
// panel with a quote every 3 s, proposes a price (or a repo's rate), asks the maximum quantity,
// helps with fractions of it or an amount of money, and after the manager's confirmation sends
// the order. Beside the form the holdings list of its mode. The order view (CBondTradeView) and
// the repo view (CMarginTradingRepurchaseView) are this view with their own form table row
// (BondOrderForm.h); where the two differ, the row says so.
//
// The submit button stays disabled from the send until the order's answer, refusal or time-out,
// so no order is cancelled by the next one and every outcome is shown. UI thread.
#include "Business/Lumeno/BondRequest/CBondDataReq.h"
#include "Business/Lumeno/OrderEntry/BondOrderForm.h"
#include "Common/Controls/COrderPressHold.h"
#include "Common/Controls/CWidgetOwnerItems.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

class CBondHoldingsList;
class COrderSpin;
class CStaticBtn;
class IDlgPriceInterface;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct SQuoteRecord;

namespace lumeno {
class CPriceEdit;
}

class CBondOrderView : public CWidgetWnd, public ITradeBusiWnd, public CBondDataReq {
public:
    static constexpr UINT_PTR kQuoteTimerId = 1010;
    static constexpr UINT kQuoteIntervalMs = 3000;

    ~CBondOrderView() override;

    // ITradeBusiWnd
    void* QueryInterface(int id) override;
    BOOL Create(IView* host) override;
    void Close() override;
    HWND GetHwnd() override { return GetSafeHwnd(); }
    void Refresh() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void Reserved7(void*, void*) override {}

    // Makes the window under parent: what Create does once it has the host's window. False
    // without the manager or the price panel (the form alone is then shown).
    BOOL CreateUnder(CWnd* parent);

    [[nodiscard]] const SBondOrderForm& Form() const { return m_form; }
    [[nodiscard]] std::int64_t Quantity() const { return m_quantity; }
    [[nodiscard]] int Maximum() const { return m_maximum; }
    [[nodiscard]] int SecurityRow() const { return m_securityRow; }
    [[nodiscard]] CBondHoldingsList* HoldingsList() const { return m_list.get(); }
    [[nodiscard]] IDlgPriceInterface* Panel() const { return m_panel; }
    [[nodiscard]] bool QuoteTimerRunning() const { return m_timerRunning; }
    // The submit step (button, Enter on the quantity).
    void SubmitOrder();

protected:
    explicit CBondOrderView(const SBondOrderForm& form);

    void OnTimer(UINT_PTR id) override;
    void OnSize(UINT type, int cx, int cy) override;

    void OnOrderAnswer() override;
    void OnSecurityInfoAnswer() override;
    void OnQuoteAnswer(std::span<const BYTE> data) override;
    void OnMaxQuantityAnswer() override;
    void OnRepoDaysAnswer() override;
    void OnStandardBondsAnswer() override;
    void OnFundsAnswer() override;
    void OnPositionDetailAnswer() override;
    void OnStockInterestList(std::span<const BYTE> data) override;
    void OnStockInterestUpdated(std::span<const BYTE> data) override;

private:
    void MakeControls();
    void ConnectControls();
    void BindMessages();
    void SetUpQuantityToggle();
    void LayoutParts();
    void FillShareholderCombo();
    void HandleTradeAnswerEvent(WPARAM record);
    void KeepRepoSubmitRule();

    void SetStockCode(const std::string& code);
    void ClearOrderFields();
    void StartQuoteTimer();
    void StopQuoteTimer();
    void ApplySecurity(int row);
    void ApplyRepoSecurity(int row);
    void SelectShareholderForCode(const std::string& market);
    void RequestMaxQuantityForPrice();
    void RequestRepoMaximumAndDays();
    [[nodiscard]] std::string Field(const char* column) const;
    [[nodiscard]] int BuyUnit() const;

    void OnFraction(int index);
    void OnAll();
    void UncheckFractions();
    void OnQuantityChange(bool amountField);
    void OnQuantityModeChanged(bool quantityMode);
    void ShowQuantityEdits();
    void SyncQuantityText();
    void UpdateHint();
    void StepPrice(int direction);
    void StepQuantity(int direction);
    // The quantity an amount buys (lends, for the repo) at the price: nothing while a bond has no
    // price; past the largest quantity it is held just above it.
    [[nodiscard]] std::optional<std::int64_t> AmountQuantity(const std::string& amountText) const;
    void ShowBox(const char* text, const char* caption);

    const SBondOrderForm& m_form;
    CWidgetOwnerItems m_ownerItems{this};
    IDlgPriceInterface* m_panel = nullptr;
    std::unique_ptr<CBondHoldingsList> m_list;

    QComboBox* m_shareholder = nullptr;
    QLineEdit* m_code = nullptr;
    QLabel* m_name = nullptr;
    lumeno::CPriceEdit* m_price = nullptr;
    COrderSpin* m_priceSpin = nullptr;
    QLabel* m_priceCaption = nullptr;
    QLabel* m_repoDays = nullptr;
    QLineEdit* m_maximumEdit = nullptr;
    QLabel* m_maximumCaption = nullptr;
    QLabel* m_maximumUnit = nullptr;
    QLineEdit* m_funds = nullptr;
    QLabel* m_fundsCaption = nullptr;
    QLabel* m_fundsUnit = nullptr;
    QLineEdit* m_quantityEdit = nullptr;
    COrderSpin* m_quantitySpin = nullptr;
    QLineEdit* m_amount = nullptr;
    CStaticBtn* m_quantityMode = nullptr;
    QLabel* m_quantityUnit = nullptr;
    std::array<QRadioButton*, 4> m_fractions{};
    QPushButton* m_all = nullptr;
    QPushButton* m_submit = nullptr;
    QPushButton* m_clear = nullptr;
    QLabel* m_hint = nullptr;

    std::string m_currentCode;
    std::string m_priceFormat = "%.3f";
    int m_securityRow = -1;
    std::string m_preferredSecuid;
    std::string m_unitWord = "张";
    bool m_quantityModeFlag = true;
    std::int64_t m_quantity = 0;
    int m_maximum = 0;
    int m_fraction = -1;
    bool m_timerRunning = false;
    COrderPressHold m_orderHold;
};
