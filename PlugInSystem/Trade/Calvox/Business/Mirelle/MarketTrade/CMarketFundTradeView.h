#pragma once

// The on-exchange fund trade view (form 11019): subscription, purchase and redemption of listed
// open-end funds and real-time money funds, and the two REITs placements, through the order
// function of the counter. One class serves six menu paths; the path decides the operations
// it offers (MarketFundRules). Beside its form it shows the central plug-in's price panel and
// the holdings list with its watch column, both from the shared order-view frame.
//
// A complete code asks the security information; a REITs code then asks its placement
// parameters (411091 for "180" codes, 410205 for "508" codes), which choose the operation and,
// for "180" codes, the minimum price. The submission checks the form, runs the counter's
// customer property and first-trade steps, shows and signs the fund's documents when the
// settings ask for them, and sends 410411 after the confirmation. UI thread.
#include "Business/Mirelle/MarketTrade/CExchangeFundView.h"
#include "Business/Mirelle/MarketTrade/MarketFundRules.h"

#include <map>
#include <optional>
#include <string>

class CPriceEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CMarketFundTradeView final : public CExchangeFundView {
public:
    enum ControlId : int {
        kOperation = 11005,
        kShareholder = 11006,
        kCode = 11000,
        kName = 11001,
        kFunds = 11093,
        kPrice = 11096,
        kPriceCaption = 11103,
        kPriceUnit = 11122,
        kMaximum = 11094,
        kMaximumCaption = 11101,
        kMaximumUnit = 11099,
        kAll = 11014,
        kQuantity = 11095,
        kQuantityCaption = 11102,
        kQuantityUnit = 11100,
        kSpin = 11098,
        kSubmit = 11097,
        kList = 11010,
    };
    static constexpr int kFormId = 11019;

    explicit CMarketFundTradeView(std::string menuPath);
    ~CMarketFundTradeView() override;

    ITradeBusiWnd* NewInstance() override;
    // The registration table's maker: the prototype keeps the row's path.
    static ITradeBusiWnd* MakePrototype(const char* menuPath, bool);

    // The submit step (button 11097, Enter on the quantity).
    void OnSubmit();

    [[nodiscard]] int SelectedOperation() const;
    [[nodiscard]] bool ReitsParamsUsable() const { return m_reitsUsable; }

protected:
    void BuildForm() override;
    void FinishCreate() override;
    [[nodiscard]] QWidget* NextField(QWidget* focus) const override;
    void Submit() override { OnSubmit(); }
    void ClearOrderFields() override;

    void OnSecurityInfoAnswer() override;
    void OnFundsAnswer() override;
    void OnMaxQuantityAnswer(CTextTable* table) override;
    void OnReitsExpansionParams() override;
    void OnFundTradeAttributes() override;

private:
    void MakeControls();
    void FillOperations();
    void OnOperationChanged();
    void ApplySecurity(bool askMaximum);
    void ApplyReitsChoice(const market_fund::SReitsChoice& choice);
    void RequestMaximum();
    void UpdateLabels();
    void LayOutReitsRows();
    [[nodiscard]] bool AmountInYuan(int operation) const;
    [[nodiscard]] bool Is180() const;
    [[nodiscard]] bool Is508() const;
    // The form's checks; the quantity or amount the order carries, read with its range and
    // printed afresh, or none after the refusal's box.
    [[nodiscard]] std::optional<std::string> CheckForm();
    void SendOrder(int record, const char* bsflag, const std::string& quantity, const std::string& risksignsno);

    std::optional<market_fund::SMode> m_mode;
    QComboBox* m_operation = nullptr;
    QLineEdit* m_funds = nullptr;
    CPriceEdit* m_price = nullptr;
    QLabel* m_priceCaption = nullptr;
    QLabel* m_priceUnit = nullptr;
    QLineEdit* m_maximum = nullptr;
    QLabel* m_maximumCaption = nullptr;
    QLabel* m_maximumUnit = nullptr;
    QPushButton* m_all = nullptr;
    QLabel* m_quantityUnit = nullptr;

    std::map<std::string, std::string> m_reitsPrices;  // aoaptype -> minprice
    bool m_reitsUsable = false;
};
