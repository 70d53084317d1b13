#pragma once

// The ETF trade view (form 11020): subscription of money-market and ordinary ETFs, purchase and
// redemption of money-market ETFs, through the order function of the counter. One class serves
// four menu paths; each path has its form table (ETFTradeForm.h). A plain order form: no
// holdings list and no price panel beside it.
//
// A complete code asks the security information and then the maximum under the path's flag.
// The submission checks the form, runs the counter's customer-property and first-trade steps,
// shows and signs the fund's documents when the settings ask for them, confirms through the
// central plug-in's confirmation and sends 410411. UI thread.
#include "Business/Mirelle/ExchangeTrade/ETFTradeForm.h"
#include "Business/Mirelle/MarketTrade/CExchangeFundView.h"

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class CETFTradeView final : public CExchangeFundView {
public:
    enum ControlId : int {
        kShareholder = 11006,
        kCode = 11000,
        kName = 11001,
        kFunds = 11093,
        kMaximum = 11094,
        kMaximumCaption = 11101,
        kAll = 19008,
        kQuantity = 19007,
        kQuantityCaption = 11102,
        kSpin = 11103,
        kSubmit = 19009,
    };
    static constexpr int kFormId = 11020;

    explicit CETFTradeView(std::string menuPath);
    ~CETFTradeView() override;

    ITradeBusiWnd* NewInstance() override;
    // The registration table's maker: the prototype keeps the row's path.
    static ITradeBusiWnd* MakePrototype(const char* menuPath, bool);

    // The submit step (button 19009, Enter on the quantity).
    void OnSubmit();

    // The path's table; null for a path that is none of the four.
    [[nodiscard]] const SETFTradeForm* Form() const { return m_form; }

protected:
    void BuildForm() override;
    void FinishCreate() override;
    void Submit() override { OnSubmit(); }
    void ClearOrderFields() override;

    void OnSecurityInfoAnswer() override;
    void OnFundsAnswer() override;
    void OnMaxQuantityAnswer(CTextTable* table) override;

private:
    void MakeControls();
    // The form checks before the counter's steps; false after the refusal was shown.
    [[nodiscard]] bool CheckForm();

    const SETFTradeForm* m_form;
    std::string m_securityType;  // "stktype" of the last security taken
    // The flags of the last maximum asked: the first-trade check goes under them.
    std::string m_maximumFlag;
    bool m_firstTrade = false;

    QLineEdit* m_funds = nullptr;
    QLineEdit* m_maximum = nullptr;
    QLabel* m_maximumCaption = nullptr;
    QPushButton* m_all = nullptr;
};
