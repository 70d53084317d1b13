#pragma once

// Subscribing to one of today's convertible or exchangeable bond issues ("\债券\可转债申购",
// form 1011). The list shows today's issues (411549, stktype "8" or "t"); a code typed or
// taken from the list by a double click is looked up among the issues open to subscription
// (chkmktvalueflag "0") and fills name, price, the quantity limits, the funds and the largest
// quantity, and chooses the shareholder account of the issue's market. The quantity is typed,
// stepped by the lower limit, a fraction of the largest or all of it; after the checks and a
// confirmed confirmation one 410411 "0D" goes out behind a zero head, and the request part shows
// its outcome. The submit stays disabled until then. UI thread.
#include "Business/Lumeno/Display/CBondListWindow.h"
#include "Common/Controls/COrderPressHold.h"

#include <array>

class COrderSpin;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lumeno {
class CPriceEdit;
}

class CTanBondApplyView final : public CBondListWindow {
public:
    static constexpr const char* kPath = "\\债券\\可转债申购";
    enum ControlId : int {
        kShareholder = 1120,
        kCode = 1001,
        kName = 1108,
        kPrice = 1113,
        kLowerLimit = 1129,
        kUpperLimit = 1130,
        kFunds = 1131,
        kLargest = 1132,
        kAll = 1140,
        kFirstFraction = 1009,  // "1/2" to "1/5": 1009 to 1012
        kQuantity = 1133,
        kQuantitySpin = 1134,
        kClear = 1135,
        kSubmit = 1136,
        kRefresh = 1137,
        kList = 11010,
    };
    static constexpr const char* kExportTitle = "今日转债信息查询";

    CTanBondApplyView();
    ~CTanBondApplyView() override;

    void Refresh() override;
    ITradeBusiWnd* NewInstance() override { return new CTanBondApplyView; }
    [[nodiscard]] static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CTanBondApplyView; }
    void ExportList() override;

    // The buttons' work.
    void Submit();
    void OnFraction(int index);
    void OnAll();
    void OnClear();
    void StepQuantity(int direction);
    // The issue row the code found (0: none).
    [[nodiscard]] int IssueRow() const { return m_issueRow; }

protected:
    void BuildForm() override;
    void PlaceControls(int cx, int cy) override;
    [[nodiscard]] std::string FormatCell(int row, const SListColItem& column, const std::string& value) const override;
    void AfterEvent(unsigned requestId) override;
    void OnTodayIssuesAnswer() override;

private:
    void BindControls();
    void FillShareholders(const std::string& market, bool selectFirst);
    void LookUp(const std::string& code);
    void ClearIssueFields();
    [[nodiscard]] int AnyIssueRow(const std::string& code) const;

    QComboBox* m_shareholder = nullptr;
    QLineEdit* m_code = nullptr;
    QLabel* m_name = nullptr;
    lumeno::CPriceEdit* m_price = nullptr;
    QLineEdit* m_lower = nullptr;
    QLineEdit* m_upper = nullptr;
    QLineEdit* m_funds = nullptr;
    QLineEdit* m_largest = nullptr;
    std::array<QRadioButton*, 4> m_fractions{};
    QPushButton* m_all = nullptr;
    lumeno::CPriceEdit* m_quantity = nullptr;
    COrderSpin* m_spin = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_submit = nullptr;
    QPushButton* m_refresh = nullptr;
    int m_issueRow = 0;
    COrderPressHold m_orderHold;
};
