#pragma once

// What the fund plug-in's on-exchange order views share on top of the order-view frame: the
// code entry and its look-up, the security answer taken into the form, the quote and the
// quantity spin, the counter's customer-property and first-trade steps, the fund documents
// with their signing, and one order at a time (the submit stays disabled until the order is
// answered, refused or timed out). The views keep their forms, checks and orders. UI thread.
#include "Business/Mirelle/Shared/SMirelleDeployment.h"
#include "Common/Controls/COrderViewFrame.h"
#include "Common/TradeHelpers/OrderViewLinks.h"

#include <memory>
#include <optional>
#include <string>

class COrderSpin;
class CRequestTable;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SAccountInfo;

class CExchangeFundView : public COrderViewFrame {
public:
    // What the submission reads of the deployment: the signing settings of "RiskTipInfo.ini"
    // (the plug-in object's by default), the document hosts and the REITs pages and hotline.
    struct SSubmitSettings {
        std::string bookType;
        std::string bookVersion;
        std::string isOpenRiskTipBook;
        int useTestUrl = 0;
        SMirelleDeployment deployment;
        SOrderViewLinks links;
        std::string url;       // "URL": only its presence is checked
        std::string riskTips;  // "RiskTips": likewise
    };
    void SetSubmitSettings(SSubmitSettings settings) { m_settings = std::move(settings); }

    // Where the holdings columns start from before the view's own layout.
    static constexpr const char* kHoldingsColumnsPath = "\\基金\\查询\\资金股份";

    ~CExchangeFundView() override;

    [[nodiscard]] const std::string& MenuPath() const { return m_path; }

protected:
    CExchangeFundView(std::string path, bool showsListAndPanel);

    [[nodiscard]] ITradeBusiWndManager* OwnManager() const override;
    [[nodiscard]] bool ShowsListAndPanel() const override { return m_showsListAndPanel; }
    // The fund holdings' default layout, then the view's own (the user's, else its default).
    [[nodiscard]] std::vector<SListColItem> LoadListColumns() override;
    [[nodiscard]] SViewListOptions ListOptions() const override;
    // Shareholder, code, quantity; Enter on the quantity submits.
    [[nodiscard]] QWidget* NextField(QWidget* focus) const override;
    // The form starts over with the picked holding's code, which is looked up.
    void OnHoldingPicked(int row, const std::string& code) override;
    // The new account's shareholders, an empty form and its funds and holdings.
    void OnAccountSwitched() override;
    void OnPriceSelected(WPARAM, LPARAM) override {}
    [[nodiscard]] QComboBox* ShareholderCombo() const override { return m_shareholder; }
    [[nodiscard]] QLineEdit* CodeEdit() const override { return m_code; }
    [[nodiscard]] QLineEdit* NameEdit() const { return m_name; }
    [[nodiscard]] QLineEdit* QuantityEdit() const { return m_quantity; }
    [[nodiscard]] QPushButton* SubmitButton() const { return m_submit; }

    // A whole code different from the shown one (case-insensitive) is looked up.
    void LookUpCode(const std::string& code) override;
    LRESULT HandleTradeEvent(WPARAM record, LPARAM lParam) override;
    void OnQuoteAnswer(std::span<const BYTE> quoteData) override;
    void OnOrderAnswer() override;

    // The code edit's changes, the submit's clicks and the spin's steps to their handlers.
    void ConnectForm(COrderSpin* spin);
    // The security answer is of a stock-account market and of the code shown.
    [[nodiscard]] bool AcceptsSecurityAnswer() const;
    // Its name into the name edit, its price format, the focus to the quantity, the shareholder
    // of its market chosen, and the funds asked.
    void TakeSecurity();
    // One press of the quantity spin: by the security's buying unit, once it is shown.
    void StepQuantity(int direction);
    // The available yuan of the security's fund account, "%.3f" ("0.000" without an account).
    [[nodiscard]] QString SecurityMarketFunds() const;
    // "maxstkqty" of the answer's first row, else "0".
    [[nodiscard]] static QString MaximumText(const CTextTable* table);

    // The submission's steps; false ends it, also when the window was closed during a
    // synchronous step: the caller then touches nothing of the view.
    [[nodiscard]] SSubmitSettings CurrentSettings() const;
    // The customer property, then for a first trade its check with checkFlag; the submit is
    // disabled meanwhile. A failure that came with a text ends the submission.
    bool RunCounterSteps(const char* checkFlag, bool firstTrade);
    // The product summary (when the settings and the security type ask for it) and the first
    // trade's disclosure (when the check asked for it), each read and signed under bsflag; the
    // serial of the last signing goes into *risksignsno.
    bool RunDocumentSteps(const SSubmitSettings& settings, const std::string& market, const char* bsflag,
                          bool firstTrade, std::string* risksignsno);
    // The central plug-in's confirmation of text; only its answer 1 confirms (a failed dialog
    // sends nothing).
    [[nodiscard]] bool ConfirmedByManager(const std::string& text);
    // The current account when it still has the login record (after a modal step), else null.
    [[nodiscard]] SAccountInfo* AccountWithRecord(int record) const;
    // Sends the order; the submit waits for its outcome.
    void SendOrderTable(CRequestTable& table, SAccountInfo& account);
    [[nodiscard]] bool OrderOutstanding() const { return m_orderOutstanding; }
    // Goes false when the view is destroyed: a modal step checks it before touching the view.
    [[nodiscard]] std::shared_ptr<bool> AliveFlag() const { return m_alive; }

    // The fields every on-exchange form has, made by the view in its own order (the order the
    // focus moves in).
    QComboBox* m_shareholder = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLabel* m_quantityCaption = nullptr;
    COrderSpin* m_spin = nullptr;
    QPushButton* m_submit = nullptr;

private:
    std::string m_path;
    bool m_showsListAndPanel;
    std::optional<SSubmitSettings> m_settings;
    bool m_orderOutstanding = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
