#pragma once

// Several of today's convertible and exchangeable bond issues subscribed in one step
// ("\债券\可转债批量申购", form 1012). The list shows the issues (411549, stktype "8" or "t")
// with a check box each and the quantity column "fixnum", which starts at the issue's "maxqty"
// and can be typed into while some row is checked. The submit confirms one table of the checked
// rows (a row asking for no quantity loses its check), sends one 410411 "B" at the issue's price
// per row behind the head of the account's record of the row's market, and shows one summary
// when the last order is settled. While a batch is out the submit and "一键申购" stay disabled,
// so no batch is forgotten before its summary; Close cancels what is still out. UI thread.
#include "Business/Lumeno/Display/CBondListWindow.h"
#include "Common/TradeHelpers/CMultiRequestList.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class CBondBatchApplyView final : public CBondListWindow {
public:
    static constexpr const char* kPath = "\\债券\\可转债批量申购";
    enum ControlId : int {
        kFunds = 1141,
        kSubmit = 1136,
        kSelectAll = 1120,
        kSelectNone = 1144,
        kOneClick = 1145,
        kRowCount = 1146,
        kHint = 1118,
        kList = 11010,
    };
    static constexpr const char* kExportTitle = "今日转债信息查询";
    static constexpr const char* kQuantityField = "fixnum";

    CBondBatchApplyView();
    ~CBondBatchApplyView() override;

    void Refresh() override;
    void Close() override;
    ITradeBusiWnd* NewInstance() override { return new CBondBatchApplyView; }
    [[nodiscard]] static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CBondBatchApplyView; }
    void ExportList() override;

    // The buttons' work.
    void Submit();
    void CheckAll(bool checked);
    void OnOneClick();

    [[nodiscard]] const CMultiRequestList& Batch() const { return m_batch; }
    // Whether the quantity column takes typed text now.
    [[nodiscard]] bool QuantityEditable() const { return m_quantityEditable; }

protected:
    void BuildForm() override;
    void PlaceControls(int cx, int cy) override;
    [[nodiscard]] std::string FormatCell(int row, const SListColItem& column, const std::string& value) const override;
    bool TakeTrackedEvent(const TradeEventRecord& record) override;
    void OnFundsAnswer() override;
    void OnTodayIssuesAnswer() override;

private:
    void SetQuantityEditable(bool editable);
    void OnCheckChanged(int row, bool checked);
    // The first record of the current account whose market is the given one; none without.
    [[nodiscard]] std::optional<int> ShareholderRecord(const std::string& market) const;
    void EnableSubmit();

    CMultiRequestList m_batch;
    bool m_quantityEditable = false;
    QLineEdit* m_funds = nullptr;
    QPushButton* m_submit = nullptr;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_selectNone = nullptr;
    QPushButton* m_oneClick = nullptr;
    QLabel* m_rowCount = nullptr;
    QLabel* m_hint = nullptr;
};
