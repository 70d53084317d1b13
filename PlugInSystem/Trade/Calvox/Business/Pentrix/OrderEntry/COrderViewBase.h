#pragma once

// What every stock order view is besides its form: the business window the trading view
// hosts, its own request part, the central plug-in's price panel and the holdings list beside
// the form, the quote every 3 s, and the steps every order shares: the shareholder list, the
// security's name, unit and panel mode, the REITs expansion notice, the buy side's customer
// property, first-trade check and fund documents with their signing, and the order request
// itself. The limit and the market-price views build their forms on it. UI thread.
#include "Business/Pentrix/OrderEntry/LimitOrderForm.h"
#include "Common/Controls/CWidgetOwnerItems.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Common/Records/SKyvernAccountRecord.h"
#include "Common/ReqData/CReqData.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

class CCustomizeStatic;
class CViewList;
class IDlgPriceInterface;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;
struct SChangeWndItemData;
struct SQuoteRecord;

class COrderViewBase : public CWidgetWnd, public ITradeBusiWnd, public CReqData {
public:
    static constexpr int kQuoteTimerId = 1010;
    static constexpr unsigned kQuoteIntervalMs = 3000;

    ~COrderViewBase() override;

    // ITradeBusiWnd
    void* QueryInterface(int id) override;
    BOOL Create(IView* host) override;
    void Close() override;
    HWND GetHwnd() override { return GetSafeHwnd(); }
    void Refresh() override;
    // Tab and Enter walk the form's fields; Enter on the quantity submits.
    BOOL PreTranslateMessage(MSG* msg) override;
    void Reserved7(void*, void*) override {}

    // Makes the window under parent: what Create does once it has the host's window.
    BOOL CreateUnder(CWnd* parent);
    [[nodiscard]] CViewList* HoldingsList() const { return m_list.get(); }

protected:
    // path: the view's menu path, which the holdings list chooses its columns by.
    COrderViewBase(const char* path, EOrderSide side, bool refreshesFunds);

    // Makes the form's controls; the list, the shareholders and the panel follow.
    virtual void BuildForm() = 0;
    // After the panel is there: the view's own start.
    virtual void FinishCreate() = 0;
    [[nodiscard]] virtual QComboBox* ShareholderCombo() const = 0;
    [[nodiscard]] virtual QLineEdit* CodeEdit() const = 0;
    // The field Tab or Enter moves to from focus; null on the quantity, where Enter submits.
    [[nodiscard]] virtual QWidget* NextField(QWidget* focus) const = 0;
    virtual void Submit() = 0;
    // A code the holdings list handed over (double click on row): a sell remembers the row's
    // shareholder for when the security has been answered.
    virtual void OnHoldingPicked(int row, const std::string& code);
    virtual void OnAccountSwitched() = 0;
    virtual void OnPriceSelected(WPARAM wParam, LPARAM lParam) = 0;
    // A security handed over when the trading view opened the window: the code goes into the
    // code edit; a view with a price field takes the price there (OnJumpPrice).
    virtual void OnJumpItem(const SChangeWndItemData& item);
    virtual void OnJumpPrice(float) {}
    // Empties the form (a changed code, "清空", an account switch).
    virtual void ClearOrderFields() = 0;

    void OnTimer(UINT_PTR id) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnOrderAnswer() override;
    void OnReitsExpansionParams() override;
    void OnFundTradeAttributes() override;

    // The code edit's change: one cleaning step at a time (the write raises the change again),
    // then an empty form; a whole code is selected and its security information asked.
    void HandleCodeEditChange();
    [[nodiscard]] std::string Field(const char* column) const;
    // Asks the security information of the current code in one market, after the investor chose
    // it for a code that two markets list; only while the window is shown.
    void RequestSecurityInfoForMarket(const char* market);
    [[nodiscard]] IDlgPriceInterface* Panel() const { return m_panel; }
    [[nodiscard]] bool PanelShown() const;
    // One press of a price spin on edit: a step of "priceunit" thousandths, only for a security
    // whose unit is 1 or 10 (other units leave the price alone).
    void StepUnitPrice(QLineEdit* edit, int direction);
    // A shown view asks the security information of the code in its code edit again (the
    // special order windows refresh the security with the window).
    void LookUpShownCode();
    // Places the panel and the list beside the form (the paired view places them below).
    virtual void LayoutParts();
    // The channel's events for this window; the request part's routing unless a view takes some.
    virtual LRESULT HandleTradeEvent(WPARAM record, LPARAM lParam) { return OnTradeEvent(record, lParam); }
    void FillShareholderCombo() { FillShareholderCombo(ShareholderCombo()); }
    // A view whose orders go to fewer markets leaves the others out.
    virtual void FillShareholderCombo(QComboBox* combo);
    // Refills the list and selects the first shareholder of market (and of secuid, when given).
    void SelectShareholderOf(const std::string& market, const std::string& secuid)
    {
        SelectShareholderOf(ShareholderCombo(), market, secuid);
    }
    void SelectShareholderOf(QComboBox* combo, const std::string& market, const std::string& secuid);
    // The shareholder that holds the code in market, from the holdings list; empty when none.
    [[nodiscard]] std::string HoldingShareholder(const std::string& code, const std::string& market) const;
    // The secuid of a row of the holdings table; empty when there is no such row.
    [[nodiscard]] std::string HoldingRowShareholder(int row) const;
    // Sets the unit, the panel's display mode (and, when setLimitRow, its limit row: hidden for
    // repos, by the board rule for stocks), the name with its board tags, and the price format; asks the REITs
    // notices' queries. Answers the security type.
    std::string ApplyCommonSecurityInfo(CCustomizeStatic* name, bool setLimitRow);
    // Hands a quote to the panel: the bond values for bonds, the limits for stocks.
    void ShowQuoteOnPanel(const SQuoteRecord& quote);
    // The buy side's steps before the confirmation: customer property, first-trade check, the
    // risk-tip settings (riskTipsNeeded: whether "RiskTips" must be there too) and the fund
    // documents; bsflag goes with each step. False ends the submit; the serial of the last
    // signing in *risksignsno.
    bool RunBuyChecks(const std::string& stktype, const std::string& code, const std::string& market,
                      const char* bsflag, bool riskTipsNeeded, QPushButton* submit, std::string* risksignsno);
    // Sends the order of login record record into idSlot (the request part's order slot
    // without one); nothing when the record or its market has no order function (the caller
    // refuses those first).
    void SendOrder(int record, const std::string& code, const std::string& bsflag, const std::string& price,
                   int quantity, const std::string& risksignsno, unsigned* idSlot = nullptr);
    // The available funds of the last funds row of moneytype, as shown: "%.02f" for yuan, else
    // "%.03f".
    [[nodiscard]] std::string LastFundsText(const std::string& moneytype) const;
    // The available funds of every funds row of moneytype added up, shown the same way.
    [[nodiscard]] std::string SummedFundsText(const std::string& moneytype) const;
    void ShowBoxText(const char* text, const char* caption, UINT type = MB_ICONINFORMATION);
    // The login record of the chosen shareholder, with the record itself; none after the refusal
    // was shown (without a current account nothing is shown).
    [[nodiscard]] std::optional<std::pair<int, SKyvernAccountRecord>>
    ChosenShareholder(const char* noShareholderText, const char* noShareholderCaption)
    {
        return ChosenShareholder(ShareholderCombo(), noShareholderText, noShareholderCaption);
    }
    [[nodiscard]] std::optional<std::pair<int, SKyvernAccountRecord>>
    ChosenShareholder(QComboBox* combo, const char* noShareholderText, const char* noShareholderCaption);

    [[nodiscard]] bool Buying() const { return m_side == EOrderSide::Buy; }

    BOOL m_visible = FALSE;
    BOOL m_securityApplied = FALSE;
    std::string m_unitText = "股";
    std::string m_rememberedSecuid;  // the sell side preselects the holding's shareholder

private:
    bool RunDocumentSteps(const std::string& stktype, const std::string& code, const std::string& market,
                          const char* bsflag, std::string* risksignsno);
    void BindCommonMessages();
    void ShowReitsExpansionNotice();

    const char* m_path;
    EOrderSide m_side;
    bool m_refreshesFunds;
    CWidgetOwnerItems m_ownerItems{this};
    IDlgPriceInterface* m_panel = nullptr;
    std::unique_ptr<CViewList> m_list;
};
