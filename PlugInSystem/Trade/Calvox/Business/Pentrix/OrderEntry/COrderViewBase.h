#pragma once

// What every stock order view is besides its form: the business window the trading view
// hosts, its own request part, the central plug-in's price panel and the holdings list beside
// the form, the quote every 3 s, and the steps every order shares: the shareholder list, the
// security's name, unit and panel mode, the REITs expansion notice, the buy side's customer
// property, first-trade check and fund documents with their signing, and the order request
// itself. The limit and the market-price views build their forms on it. UI thread.
#include "Common/Controls/CWidgetOwnerItems.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Common/ReqData/CReqData.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <memory>
#include <string>

class CCustomizeStatic;
class CViewList;
class IDlgPriceInterface;
class QComboBox;
class QLineEdit;
class QPushButton;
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
    void Reserved7(void*, void*) override {}

    // Makes the window under parent: what Create does once it has the host's window.
    BOOL CreateUnder(CWnd* parent);
    [[nodiscard]] CViewList* HoldingsList() const { return m_list.get(); }

protected:
    // path: the view's menu path, which the holdings list chooses its columns by.
    COrderViewBase(const char* path, bool refreshesFunds);

    // Makes the form's controls; the list, the shareholders and the panel follow.
    virtual void BuildForm() = 0;
    // After the panel is there: the view's own start.
    virtual void FinishCreate() = 0;
    [[nodiscard]] virtual QComboBox* ShareholderCombo() const = 0;
    [[nodiscard]] virtual QLineEdit* CodeEdit() const = 0;
    // A code the holdings list handed over (double click on row).
    virtual void OnHoldingPicked(int row, const std::string& code);
    virtual void OnAccountSwitched() = 0;
    virtual void OnPriceSelected(WPARAM wParam, LPARAM lParam) = 0;

    void OnTimer(UINT_PTR id) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnOrderAnswer() override;
    void OnReitsExpansionParams() override;
    void OnFundTradeAttributes() override;

    [[nodiscard]] std::string Field(const char* column) const;
    [[nodiscard]] IDlgPriceInterface* Panel() const { return m_panel; }
    [[nodiscard]] bool PanelShown() const;
    void LayoutParts();
    void FillShareholderCombo();
    // Refills the list and selects the first shareholder of market (and of secuid, when given).
    void SelectShareholderOf(const std::string& market, const std::string& secuid);
    // The shareholder that holds the code in market, from the holdings list; empty when none.
    [[nodiscard]] std::string HoldingShareholder(const std::string& code, const std::string& market) const;
    // The secuid of a row of the holdings table; empty when there is no such row.
    [[nodiscard]] std::string HoldingRowShareholder(int row) const;
    // Sets the unit, the panel's display mode (and for other securities its limit row when
    // limitRow says so), the name with its board tags, and the price format; asks the REITs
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
    // Sends the order of login record record; nothing when the record or its market has no
    // order function (the caller refuses those first).
    void SendOrder(int record, const std::string& code, const std::string& bsflag, const std::string& price,
                   int quantity, const std::string& risksignsno);
    void ShowBoxText(const char* text, const char* caption, UINT type = MB_ICONINFORMATION);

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
    bool m_refreshesFunds;
    CWidgetOwnerItems m_ownerItems{this};
    IDlgPriceInterface* m_panel = nullptr;
    std::unique_ptr<CViewList> m_list;
};
