#pragma once

// Several of today's new issues subscribed in one step ("\股票\新股申购\新股批量申购", form
// 5022). Every showing asks the funds (410502) and the quotas (410610); each quota answer that
// parses asks the issues (411549), of which those flagged chkmktvalueflag "1" are listed with a
// check box and an editable quantity that starts as the largest the investor may subscribe.
// The submit confirms one table of the checked rows, sends one 410411 "0B" per row behind the
// head of the account's record of the row's market, and shows one summary when the last order
// is settled. While a batch is out the submit and "一键申购" stay disabled, so no batch is
// forgotten before its summary; Close cancels what is still out. UI thread.
#include "Business/Dravik/Requests/SubscribeRules.h"
#include "Business/Dravik/Views/CNewStockListView.h"
#include "Common/TradeHelpers/CMultiRequestList.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class CViewNewGoodsBatchBuy : public CNewStockListView {
public:
    static constexpr const char* kPath = "\\股票\\新股申购\\新股批量申购";
    enum ControlId : int {
        kSubmit = 5012,
        kSelectAll = 5013,
        kSelectNone = 5014,
        kOneClick = 5015,
        kList = 5016,
        kFunds = 5017,
        kShanghaiQuota = 5018,
        kShenzhenQuota = 5019,
        kHint = 5020,
        kStarQuota = 5021,
        kRowCount = 5022,
    };
    static constexpr const char* kNothingChecked = "请选择要申购的新股！";
    static constexpr const char* kNoQuantity = "没有可以申购的新股，请重新设定申购数量！";
    static constexpr const char* kNoShareholder = "未找到对应的股东项！";
    static constexpr const char* kConfirmCaption = "新股组合申购确认";
    static constexpr const char* kOneClickQuestion = "您确定要一键申购吗？";

    CViewNewGoodsBatchBuy();

    void Refresh() override;
    void Close() override;
    ITradeBusiWnd* NewInstance() override { return new CViewNewGoodsBatchBuy; }
    [[nodiscard]] static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CViewNewGoodsBatchBuy; }
    [[nodiscard]] const char* ExportTitle() const override { return "新股批量申购"; }

    // The buttons' work.
    void SubmitBatchSubscription();
    void OnSelectAll() { CheckAll(true); }
    void OnSelectNone() { CheckAll(false); }
    void OnOneClickSubscribe();

    [[nodiscard]] const subscribe_rules::SQuotas& Quotas() const { return m_quotas; }
    [[nodiscard]] double Funds() const { return m_funds; }
    [[nodiscard]] const CMultiRequestList& Batch() const { return m_batch; }
    // Quota, funds, issue list.
    [[nodiscard]] std::array<unsigned, 3> RequestIds() const { return {m_quotaId, m_fundsId, m_listId}; }

protected:
    void BuildForm() override;
    void OnAnswer(const TradeEventRecord& record) override;
    bool TakeTrackedEvent(const TradeEventRecord& record) override;
    void OnShowWindow(BOOL show, UINT status) override;
    [[nodiscard]] bool IsListed(int row) const override;
    [[nodiscard]] std::string FormatCell(int row, const std::string& field, const std::string& value) const override;
    [[nodiscard]] std::pair<COLORREF, COLORREF> RowColours() const override;
    [[nodiscard]] std::optional<std::pair<COLORREF, COLORREF>> FieldColours(const std::string& field) const override;
    void OnFilled(std::size_t listed) override;

private:
    void QueryFunds();
    void QueryQuota();
    void QueryList();
    void OnQuotaAnswer(const TradeEventRecord& record);
    void OnFundsAnswer(const TradeEventRecord& record);
    void CheckAll(bool checked);
    // The first record of the current account whose market is the given one; none without.
    [[nodiscard]] std::optional<int> ShareholderRecord(const std::string& market) const;
    [[nodiscard]] std::string GetRowShareholderCode(const std::string& market) const;
    void EnableSubmit();

    subscribe_rules::SQuotas m_quotas;
    double m_funds = 0;
    unsigned m_quotaId = 0;
    unsigned m_fundsId = 0;
    unsigned m_listId = 0;
    CMultiRequestList m_batch;
    QPushButton* m_submit = nullptr;
    QPushButton* m_oneClick = nullptr;
    QLineEdit* m_fundsEdit = nullptr;
    QLineEdit* m_shanghai = nullptr;
    QLineEdit* m_shenzhen = nullptr;
    QLineEdit* m_star = nullptr;
    QLabel* m_rowCount = nullptr;
};
