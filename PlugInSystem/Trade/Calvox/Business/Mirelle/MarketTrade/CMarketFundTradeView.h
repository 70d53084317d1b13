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
#include "Business/Mirelle/MarketTrade/MarketFundRules.h"
#include "Business/Mirelle/Plugin/SMirelleDeployment.h"
#include "Common/Controls/COrderViewFrame.h"
#include "Common/TradeHelpers/OrderViewLinks.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

class COrderSpin;
class CPriceEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CMarketFundTradeView final : public COrderViewFrame {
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
    // Where the holdings columns start from before the view's own layout.
    static constexpr const char* kHoldingsColumnsPath = "\\基金\\查询\\资金股份";

    explicit CMarketFundTradeView(std::string menuPath);
    ~CMarketFundTradeView() override;

    ITradeBusiWnd* NewInstance() override;
    // The registration table's maker: the prototype keeps the row's path.
    static ITradeBusiWnd* MakePrototype(const char* menuPath, bool);

    // The submit step (button 11097, Enter on the quantity).
    void OnSubmit();

    [[nodiscard]] const std::string& MenuPath() const { return m_path; }
    [[nodiscard]] int SelectedOperation() const;
    [[nodiscard]] bool ReitsParamsUsable() const { return m_reitsUsable; }

    // What the submission reads of the deployment: the signing settings of "RiskTipInfo.ini"
    // (the plug-in object's by default), the document hosts and the REITs pages and hotline.
    struct SSubmitSettings {
        std::string bookType;
        std::string bookVersion;
        std::string isOpenRiskTipBook;
        int useTestUrl = 0;
        SMirelleDeployment deployment;
        SOrderViewLinks links;
    };
    void SetSubmitSettings(SSubmitSettings settings) { m_settings = std::move(settings); }

protected:
    [[nodiscard]] ITradeBusiWndManager* OwnManager() const override;
    [[nodiscard]] std::vector<SListColItem> LoadListColumns() override;
    [[nodiscard]] SViewListOptions ListOptions() const override;
    void BuildForm() override;
    void FinishCreate() override;
    [[nodiscard]] QComboBox* ShareholderCombo() const override { return m_shareholder; }
    [[nodiscard]] QLineEdit* CodeEdit() const override { return m_code; }
    [[nodiscard]] QWidget* NextField(QWidget* focus) const override;
    void Submit() override { OnSubmit(); }
    void OnHoldingPicked(int row, const std::string& code) override;
    void OnAccountSwitched() override;
    void OnPriceSelected(WPARAM, LPARAM) override {}
    void ClearOrderFields() override;
    void LookUpCode(const std::string& code) override;
    LRESULT HandleTradeEvent(WPARAM record, LPARAM lParam) override;

    void OnQuoteAnswer(std::span<const BYTE> quoteData) override;
    void OnSecurityInfoAnswer() override;
    void OnFundsAnswer() override;
    void OnMaxQuantityAnswer(CTextTable* table) override;
    void OnOrderAnswer() override;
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
    void StepQuantity(int direction);
    [[nodiscard]] bool AmountInYuan(int operation) const;
    [[nodiscard]] bool Is180() const;
    [[nodiscard]] bool Is508() const;
    // The submission's steps after the form checks; false ends it. alive goes false when the
    // window is closed during a synchronous step: nothing of the view is touched then.
    [[nodiscard]] bool CheckForm();
    bool RunSuitabilitySteps(const char* bsflag, bool firstTrade, const std::shared_ptr<bool>& alive);
    bool RunDocumentSteps(const SSubmitSettings& settings, const std::string& market, const char* bsflag,
                          bool firstTrade, std::string* risksignsno, const std::shared_ptr<bool>& alive);
    [[nodiscard]] SSubmitSettings CurrentSettings() const;
    void SendOrder(int record, const char* bsflag, const std::string& risksignsno);

    std::string m_path;
    std::optional<market_fund::SMode> m_mode;
    QComboBox* m_operation = nullptr;
    QComboBox* m_shareholder = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_funds = nullptr;
    CPriceEdit* m_price = nullptr;
    QLabel* m_priceCaption = nullptr;
    QLabel* m_priceUnit = nullptr;
    QLineEdit* m_maximum = nullptr;
    QLabel* m_maximumCaption = nullptr;
    QLabel* m_maximumUnit = nullptr;
    QPushButton* m_all = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLabel* m_quantityCaption = nullptr;
    QLabel* m_quantityUnit = nullptr;
    COrderSpin* m_spin = nullptr;
    QPushButton* m_submit = nullptr;

    std::map<std::string, std::string> m_reitsPrices;  // aoaptype -> minprice
    bool m_reitsUsable = false;
    std::optional<SSubmitSettings> m_settings;
    bool m_orderOutstanding = false;  // the submit waits for the order's outcome
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
