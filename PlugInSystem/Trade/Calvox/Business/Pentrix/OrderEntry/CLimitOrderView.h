#pragma once

// A limit order view: the investor types a six-digit code, a limit price and a quantity (or an
// amount of money), picks a shareholder account, confirms, and the view sends the order. Beside
// its form it shows the central plug-in's price panel and the holdings list. It asks the
// trading server through its request part: the security information when a code is complete,
// then the quote (again every 3 s) and the maximum quantity; the funds and the holdings on
// every refresh. The buy and the sell view are this view with their own form table
// (LimitOrderForm.h); what only buying does (available funds, the market choice, the fund
// documents and their signing, the delisting right) follows the table's side. UI thread.
#include "Business/Pentrix/OrderEntry/LimitOrderForm.h"
#include "Common/Controls/CWidgetOwnerItems.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Common/ReqData/CReqData.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CCustomizeStatic;
class COrderSpin;
class CPriceEdit;
class CStaticBtn;
class CViewList;
class IDlgPriceInterface;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CLimitOrderView : public CWidgetWnd, public ITradeBusiWnd, public CReqData {
public:
    static constexpr int kQuoteTimerId = 1010;
    static constexpr unsigned kQuoteIntervalMs = 3000;

    explicit CLimitOrderView(const SLimitOrderForm& form);
    ~CLimitOrderView() override;

    // ITradeBusiWnd
    void* QueryInterface(int id) override;
    BOOL Create(IView* host) override;
    void Close() override;
    HWND GetHwnd() override { return GetSafeHwnd(); }
    void Refresh() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void Reserved7(void*, void*) override {}

    // Makes the window under parent: what Create does once it has the host's window.
    BOOL CreateUnder(CWnd* parent);
    // The submit step (button, Enter on the quantity, a double click in the panel).
    void OnSubmit();
    [[nodiscard]] const SLimitOrderForm& Form() const { return m_form; }
    [[nodiscard]] CViewList* HoldingsList() const { return m_list.get(); }
    [[nodiscard]] int Quantity() const { return m_quantityValue; }
    [[nodiscard]] std::uint32_t Maximum() const { return m_maximumValue; }

protected:
    void OnTimer(UINT_PTR id) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnShowWindow(BOOL show, UINT status) override;

    void OnQuoteAnswer(std::span<const BYTE> quoteData) override;
    void OnSecurityInfoAnswer() override;
    void OnMaxQuantityAnswer(CTextTable* table) override;
    void OnOrderAnswer() override;
    void OnRepoDaysAnswer() override;
    void OnReitsExpansionParams() override;
    void OnFundTradeAttributes() override;

private:
    void BuildForm();
    void ConnectControls();
    void BindMessages();
    [[nodiscard]] std::string Field(const char* column) const;
    void HandleCodeEditChange();
    void OnStockCodeEntered();
    void RequestSecurityInfoForMarket(const char* market);
    void ClearOrderFields();
    void ApplySecurityInfo();
    void SelectShareholderOf(const std::string& code, const std::string& market);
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
    void FillShareholderCombo();
    void OnPriceSelected(WPARAM wParam, LPARAM lParam);
    void ShowReitsExpansionNotice();
    void LayoutParts();
    void SetCaptions(bool financing);

    // The submit's steps after the form's checks; false ends the submit.
    // The buy side's steps before the confirmation: customer property, first-trade check, the
    // risk-tip settings and the fund documents.
    bool RunBuyChecks(const std::string& stktype, const std::string& code, const std::string& market,
                      std::string* risksignsno);
    bool RunDocumentSteps(const std::string& stktype, const std::string& code, const std::string& market,
                          std::string* risksignsno);
    bool ConfirmOrder(const std::string& text, const std::string& stktype, const std::string& market);
    void SendOrder(int record, const std::string& code, const std::string& price, const std::string& risksignsno);

    const SLimitOrderForm& m_form;
    CWidgetOwnerItems m_ownerItems{this};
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
    IDlgPriceInterface* m_panel = nullptr;
    BOOL m_visible = FALSE;
    BOOL m_securityApplied = FALSE;
    std::unique_ptr<CViewList> m_list;
    std::string m_rememberedSecuid;  // the sell side preselects the holding's shareholder
    std::string m_unitText = "股";
    bool m_quantityModeFlag = true;
    bool m_ordinary = true;  // false: a repo's financing buy or securities-lending sell
};
