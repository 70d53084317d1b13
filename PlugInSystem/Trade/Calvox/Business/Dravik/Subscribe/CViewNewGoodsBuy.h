#pragma once

// The single new-issue subscription view ("\股票\新股申购\新股申购", form 5000). Each showing asks
// the quotas (410610), the available funds (410502) and today's issues (411549); the investor
// picks an issue by a double click or by typing its six-digit code, which is looked up (410203)
// and fills the price, the issue's limits and the largest quantity. The quantity is typed,
// stepped in buy units, taken whole or as a fraction; the submit checks the form in order,
// asks "买入交易确认" and sends a limit buy with "0B" for the chosen shareholder account. The
// Beijing view is this view with its own form table (NewGoodsForm.h). UI thread.
#include "Business/Dravik/Requests/SubscribeRules.h"
#include "Business/Dravik/Subscribe/NewGoodsForm.h"
#include "Business/Dravik/Views/CNewStockView.h"
#include "Common/Request/CTextTable.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CMgListCtrlBase;
class COrderSpin;
class CPriceEdit;
class CTableRowsModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CViewNewGoodsBuy : public CNewStockView {
public:
    enum ControlId : int {
        kListCaption = 5000,
        kShareholder = 5001,
        kCode = 5002,
        kPrice = 5003,
        kAll = 5005,
        kFirstFraction = 5006,  // "1/2" ... 5009 "1/5"
        kLastFraction = 5009,
        kQuantity = 5010,
        kQuantitySpin = 5011,
        kSubmit = 5012,
        kList = 5013,
        kName = 5014,
        kPriceCaption = 5015,
        kQuantityCaption = 5016,
        kFunds = 5017,
        kMaximum = 5018,
        kClear = 5019,
        kMinimum = 5020,
        kLimit = 5021,  // the issue's maximum, or the Beijing issue's lower price
        kCount = 5022,
        kUpperPrice = 5024,  // the Beijing issue's upper price
    };
    static const SNewGoodsForm kForm;
    static constexpr const char* kPlaceholderText = "没有相应的查询信息！";

    CViewNewGoodsBuy() : CViewNewGoodsBuy(kForm) {}
    explicit CViewNewGoodsBuy(const SNewGoodsForm& form);
    ~CViewNewGoodsBuy() override;

    // ITradeBusiWnd
    void Refresh() override;
    ITradeBusiWnd* NewInstance() override { return new CViewNewGoodsBuy; }
    // Tab and Enter walk the form's stops; Enter onto the submit button submits.
    BOOL PreTranslateMessage(MSG* msg) override;
    [[nodiscard]] static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CViewNewGoodsBuy; }

    [[nodiscard]] const SNewGoodsForm& Form() const { return m_form; }
    void OnSubscribe();
    // The spin arrows: +1 up, -1 down.
    void OnQuantitySpin(int direction);
    [[nodiscard]] CMgListCtrlBase* IssueList() const { return m_list; }
    // The list's cell text (row 0 the titles; a table row of -1 the placeholder).
    [[nodiscard]] std::string CellText(int tableRow, int column) const;
    [[nodiscard]] const CTextTable& Issues() const { return m_issues; }
    [[nodiscard]] const subscribe_rules::SQuotas& Quotas() const { return m_quotas; }
    [[nodiscard]] std::array<unsigned, 5> RequestIds() const
    {
        return {m_fundsId, m_quotaId, m_listId, m_orderId, m_lookupId};
    }

protected:
    void BuildForm() override;
    void OnAnswer(const TradeEventRecord& record) override;
    void Export() override;
    void OnShowWindow(BOOL show, UINT status) override;

private:
    void MakeControls();
    void LayOutControls();
    void ConnectControls();
    void InitList();
    void FillList();
    void QueryQuota();
    void QueryFunds();
    void QueryList();
    void SetStockCode(const std::string& code);
    void OnCodeChanged();
    void OnSecurityInfo();
    void SelectIssue(int issueRow);
    void FillShareholderComboByMarket(const std::string& market);
    void FillShareholders();
    void OnAllQuantity();
    void OnFractionQuantity(int k);
    void OnQuantityEditChange();
    void ClearOrderFields();
    void WriteMembers();
    void ShowFraction();
    void OnAccountSwitchAfter();
    void OnOrderAnswer(const TradeEventRecord& record);
    void OnFundsAnswer(const TradeEventRecord& record);
    void OnQuotaAnswer(const TradeEventRecord& record);
    [[nodiscard]] QWidget* NextTabStop(QWidget* from) const;

    const SNewGoodsForm& m_form;
    CTextTable m_funds{10};
    CTextTable m_security{10};
    CTextTable m_issues{10};
    std::string m_storedCode;
    std::string m_priceFormat = "%.2f";
    int m_nameColumn = -1;
    double m_fundsValue = 0;
    int m_quantityValue = 0;
    int m_fraction = -1;
    int m_maximumValue = 0;
    // The largest quantity of the chosen issue, which the submit holds the quantity to.
    std::optional<std::int64_t> m_largest;
    subscribe_rules::SQuotas m_quotas;
    unsigned m_fundsId = 0;
    unsigned m_quotaId = 0;
    unsigned m_listId = 0;
    unsigned m_orderId = 0;
    unsigned m_lookupId = 0;
    bool m_accountsFilled = false;
    std::unique_ptr<CTableRowsModel> m_model;

    QLineEdit* m_code = nullptr;
    QLabel* m_name = nullptr;
    CPriceEdit* m_price = nullptr;
    QLineEdit* m_quantity = nullptr;
    COrderSpin* m_spin = nullptr;
    QComboBox* m_shareholder = nullptr;
    QLineEdit* m_fundsEdit = nullptr;
    QLineEdit* m_maximum = nullptr;
    QLineEdit* m_minimum = nullptr;
    QLineEdit* m_limit = nullptr;
    QLineEdit* m_upperPrice = nullptr;
    QPushButton* m_all = nullptr;
    std::array<QRadioButton*, 4> m_fractions{};
    QPushButton* m_submit = nullptr;
    QPushButton* m_clear = nullptr;
    QLabel* m_listCaption = nullptr;
    QLabel* m_count = nullptr;
    CMgListCtrlBase* m_list = nullptr;
};
