#pragma once

// What the transfer and the balance forms share: the bank list of the current fund account
// (410601) in the bank box, the password rules of every listed bank (410211), the password
// rows the chosen bank needs for the form's kind of transfer (the others stay hidden), the
// currency box and its unit, and the send: the checks in order with their texts, the form's
// own question, then the request with the passwords (an unneeded one empty), after which the
// submit button waits for the answer so that a second press cannot take the first one's id.
// The answer's error pair shows under "转账错误", else the form shows its own text. Rows are
// placed as the bank forms measure them: from the width and height of "中" in the label font.
// UI thread.
#include "Business/Ostavi/Transfer/BankRules.h"
#include "Business/Ostavi/Views/COstaviView.h"
#include "Common/Request/CTextTable.h"

#include <deque>
#include <string>
#include <vector>

class CPasswordEdit;
class QComboBox;
class QLabel;
class QPushButton;

class CBankFormView : public COstaviView {
public:
    enum ControlId : int {
        kBankCaption = 6023,
        kBank = 6002,
        kBankPasswordCaption = 6019,
        kBankHint = 6005,
        kFundPasswordCaption = 6024,
        kFundHint = 6010,
        kCurrencyCaption = 6020,
        kCurrency = 6006,
        kUnit = 6025,
        // The password edits are made at run time, beside the form's own controls.
        kBankPassword = 40000,
        kFundPassword = 40001,
    };
    static constexpr const char* kBankTimeoutText = "请求银行信息超时！";
    static constexpr const char* kRefusalCaption = "提示";
    static constexpr const char* kErrorCaption = "错误";
    static constexpr const char* kAnswerErrorCaption = "转账错误";

    using COstaviView::COstaviView;
    ~CBankFormView() override;

    void Refresh() override { RequestBankList(); }
    // Tab and Enter walk the form's stops; Enter onto the submit button sends.
    BOOL PreTranslateMessage(MSG* msg) override;

    // The send (the submit button, Enter on it).
    void Submit();
    // Which passwords the chosen bank needs for this form's kind now.
    [[nodiscard]] SPasswordNeeds PasswordNeeds() const;

    [[nodiscard]] CPasswordEdit* BankPassword() const { return m_bankPassword; }
    [[nodiscard]] CPasswordEdit* FundPassword() const { return m_fundPassword; }
    [[nodiscard]] QComboBox* BankBox() const { return m_bank; }
    [[nodiscard]] QComboBox* CurrencyBox() const { return m_currency; }
    [[nodiscard]] QPushButton* SubmitButton() const { return m_submit; }
    [[nodiscard]] const std::vector<STransferBankInfo>& Rules() const { return m_rules; }
    [[nodiscard]] bool IsBankListLoaded() const { return m_bankListLoaded; }
    [[nodiscard]] unsigned BankListId() const { return m_bankListId; }
    [[nodiscard]] const std::deque<unsigned>& RuleIds() const { return m_ruleIds; }
    [[nodiscard]] bool AnyRulePending() const;

protected:
    // A row of the form: caption, input, and beside the input up to two more controls, the
    // first sideWidth × W wide, the second up to the right edge less 5.
    struct SFormRow {
        QWidget* caption = nullptr;
        QWidget* input = nullptr;
        QWidget* side = nullptr;
        int sideWidth = 1;
        QWidget* side2 = nullptr;
    };

    void BuildForm() override;
    [[nodiscard]] std::vector<unsigned*> PendingIds() override;
    void OnAnswer(const TradeEventRecord& record) override;
    void OnRefusal(const TradeEventRecord& record) override;
    void OnTimeout(const TradeEventRecord& record) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnSize(UINT type, int cx, int cy) override;

    // The form's own controls and rows; BuildForm has made the shared ones by then.
    virtual void MakeFormControls() = 0;
    virtual std::vector<SFormRow> RowsAbovePasswords() = 0;
    virtual std::vector<SFormRow> RowsBelowCurrency() = 0;
    // The kind the rules are looked up for ('1', '2' or '4').
    [[nodiscard]] virtual char TransferKind() const = 0;
    // The form's fields for the checks (a transfer's direction and amount).
    virtual void FillInput(SBankFormInput& input) const = 0;
    // The question before the send; true sends.
    virtual bool Confirm(const SBankFormCheck&) { return true; }
    [[nodiscard]] virtual const char* SubmitFunction() const = 0;
    [[nodiscard]] virtual const char* SubmitTimeoutText() const = 0;
    // The fields after the passwords.
    virtual void AddSubmitFields(CRequestTable& table, const SBankFormCheck& check) = 0;
    // A row 1 without the error pair.
    virtual void OnSubmitAccepted(const CTextTable& answer) = 0;
    // A bank row was chosen (its amount and capitals emptied, for a transfer); row 0: none.
    virtual void OnBankChosen(int) {}
    [[nodiscard]] virtual std::vector<QWidget*> TabStops() const = 0;
    // Whether the rows above the passwords show before the rules have come.
    [[nodiscard]] virtual bool ShowsTopRowsEarly() const { return true; }

    void LayOut();
    void UpdateUnit();
    void OnBankSelectionChange();

    QPushButton* m_submit = nullptr;
    QLabel* m_unit = nullptr;
    QComboBox* m_currency = nullptr;
    QComboBox* m_bank = nullptr;
    QLabel* m_bankCaption = nullptr;
    QLabel* m_currencyCaption = nullptr;

private:
    void RequestBankList();
    void RequestRules();
    void OnBankListAnswer(const TradeEventRecord& record);
    void OnRuleAnswer(const TradeEventRecord& record, unsigned& id);
    void OnSubmitAnswer(const TradeEventRecord& record);
    void PlaceRows(const std::vector<SFormRow>& rows, bool withSubmit);
    [[nodiscard]] unsigned* RuleIdOf(unsigned requestId);
    [[nodiscard]] int ChosenBankRow() const;
    void EndSubmit();

    CPasswordEdit* m_bankPassword = nullptr;
    CPasswordEdit* m_fundPassword = nullptr;
    std::vector<QWidget*> m_passwordRows;  // bank caption, edit, hint, then the fund's
    CTextTable m_bankTable{10};
    std::vector<STransferBankInfo> m_rules;
    std::deque<unsigned> m_ruleIds;  // a deque: the manager writes each id through its address
    unsigned m_bankListId = 0;
    unsigned m_submitId = 0;
    bool m_bankListLoaded = false;
};
