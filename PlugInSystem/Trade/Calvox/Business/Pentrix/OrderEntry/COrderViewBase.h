#pragma once

// What every stock order view is besides its form and the shared order-view frame: its side,
// the security's name, unit and panel mode, the REITs expansion notice, the buy side's customer
// property, first-trade check and fund documents with their signing, and the order request
// itself, held to one order per press. The limit and the market-price views build their forms
// on it. UI thread.
#include "Business/Pentrix/OrderEntry/LimitOrderForm.h"
#include "Common/Controls/COrderPressHold.h"
#include "Common/Controls/COrderViewFrame.h"

#include <string>

class CCustomizeStatic;
class QPushButton;
struct SQuoteRecord;

class COrderViewBase : public COrderViewFrame {
protected:
    COrderViewBase(const char* path, EOrderSide side, bool refreshesFunds);

    [[nodiscard]] ITradeBusiWndManager* OwnManager() const override;
    [[nodiscard]] std::optional<QFont> FormFont() const override;
    // The user's layout of the view's path, else its default.
    [[nodiscard]] std::vector<SListColItem> LoadListColumns() override;
    // A sell remembers the row's shareholder for when the security has been answered.
    void OnHoldingPicked(int row, const std::string& code) override;
    // Forgets a remembered shareholder first.
    void LookUpCode(const std::string& code) override;

    void OnOrderAnswer() override;
    void OnReitsExpansionParams() override;
    void OnFundTradeAttributes() override;

    // Asks the security information of the current code in one market, after the investor chose
    // it for a code that two markets list; only while the window is shown.
    void RequestSecurityInfoForMarket(const char* market);
    // One press of a price spin on edit: a step of "priceunit" thousandths, only for a security
    // whose unit is 1 or 10 (other units leave the price alone).
    void StepUnitPrice(QLineEdit* edit, int direction);
    // A shown view asks the security information of the code in its code edit again (the
    // special order windows refresh the security with the window).
    void LookUpShownCode();
    // Sets the unit, the panel's display mode (and, when setLimitRow, its limit row: hidden for
    // repos, by the board rule for stocks), the name with its board tags, and the price format; asks the REITs
    // notices' queries. Answers the security type.
    std::string ApplyCommonSecurityInfo(CCustomizeStatic* name, bool setLimitRow);
    // Hands a quote to the panel: the bond values for bonds, the limits for stocks.
    void ShowQuoteOnPanel(const SQuoteRecord& quote);
    // Empties the form (ClearSecurityFields), then lets go of what it still asked for its security:
    // the security information, the quote and the maximum still out are cancelled, so that a late
    // answer cannot fill the name, the panel or the maximum of a cleared form.
    void ClearOrderFields() final;
    // What the view empties of its form when its security goes.
    virtual void ClearSecurityFields() = 0;
    // The buy side's steps before the confirmation: customer property, first-trade check, the
    // risk-tip settings (riskTipsNeeded: whether "RiskTips" must be there too) and the fund
    // documents; bsflag goes with each step. False ends the submit; the serial of the last
    // signing in *risksignsno. The press's hold keeps the submit off meanwhile.
    bool RunBuyChecks(const std::string& stktype, const std::string& code, const std::string& market,
                      const char* bsflag, bool riskTipsNeeded, std::string* risksignsno);
    // Sends the order of login record record into idSlot (the request part's order slot
    // without one); nothing when the record or its market has no order function (the caller
    // refuses those first). The id it went under, 0 when none went out.
    unsigned SendOrder(int record, const std::string& code, const std::string& bsflag, const std::string& price,
                       int quantity, const std::string& risksignsno, unsigned* idSlot = nullptr);
    // The channel's events, after the views that take some themselves (their order's outcome
    // among them) had them: each event lets go of the press hold it names.
    virtual LRESULT RouteTradeEvent(WPARAM record, LPARAM lParam) { return OnTradeEvent(record, lParam); }

    [[nodiscard]] bool Buying() const { return m_side == EOrderSide::Buy; }

    BOOL m_securityApplied = FALSE;
    std::string m_unitText = "股";
    // One order per press: the view's submit buttons (set by the view), held from a press until
    // the channel names the order it sent: its answer, refusal, time-out or drop.
    COrderPressHold m_orderHold;
    std::string m_rememberedSecuid;  // the sell side preselects the holding's shareholder

private:
    LRESULT HandleTradeEvent(WPARAM record, LPARAM lParam) final;
    bool RunDocumentSteps(const std::string& stktype, const std::string& code, const std::string& market,
                          const char* bsflag, std::string* risksignsno);
    void ShowReitsExpansionNotice();

    EOrderSide m_side;
};
