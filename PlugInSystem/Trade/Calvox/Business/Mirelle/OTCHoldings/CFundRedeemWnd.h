#pragma once

// The OTC fund redemption ("\基金\场外基金\基金赎回", form 11004): the investor picks a fund
// held, sees how many of its shares are redeemable today (410899) and from which dates the
// rest become redeemable (410898, in detail through CMoreRedeemInfoDlg), enters the shares and
// the handling of an unfilled large redemption, confirms, and the view sends 410803. The list
// heads its 13 columns itself; its cells come from the central column set of the OTC holdings
// query. UI thread.
#include "Business/Mirelle/OTCHoldings/COTCHoldingsView.h"

#include <vector>

class COrderSpin;
class QComboBox;
class QLineEdit;
class QPushButton;

class CFundRedeemWnd final : public COTCHoldingsView {
public:
    enum ControlId : int {
        kName = 11001,
        kNetValue = 11002,
        kMoney = 11003,
        kRedeemable = 11013,
        kSharesCaption = 11012,
        kShares = 11015,
        kSharesSpin = 11016,
        kAll = 11014,
        kHandling = 11017,
        kSubmit = 11018,
        kHandlingNote = 11019,
        kNextDate = 11116,
        kMore = 11118,
    };
    static const SOTCHoldingsForm kForm;

    CFundRedeemWnd();

    ITradeBusiWnd* NewInstance() override { return new CFundRedeemWnd; }
    static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CFundRedeemWnd; }

    // The fixed headers over the holdings.
    static const std::vector<SListColItem>& FixedColumns();
    [[nodiscard]] double AvailableMoney() const { return m_money; }
    // "更多>": the detail dialog of the code's redeemable dates.
    void ShowMore();
    [[nodiscard]] COrderSpin* SharesSpin() const { return m_spin; }

protected:
    unsigned SubmitForm() override;
    [[nodiscard]] const std::vector<SListColItem>& HeaderColumns() const override { return FixedColumns(); }
    void BuildFields(QGridLayout* grid) override;
    void OnCreated() override;
    void TakeRow(int tableRow) override;
    void OnCodeComplete(const std::string& code, int listedRow) override;
    void OnCodeIncomplete() override;

    void OnFundsAnswer() override;
    void OnOtcFundListAnswer() override;
    void OnRedeemableDetailAnswer() override;
    void OnRedeemableQuantityAnswer() override;
    void OnOrderAnswer(CTextTable* table) override;

private:
    void EnableShares(bool enable);
    void ShowNextDate(bool show);
    // Empties every figure of the fund taken before and hides its dates.
    void ForgetFund();
    [[nodiscard]] std::string MoneyText() const;

    double m_money = 0.0;
    QLineEdit* m_shares = nullptr;
    COrderSpin* m_spin = nullptr;
    QComboBox* m_handling = nullptr;
};
