#pragma once

// The investor's automatic investment plans ("\基金\基金定投", form 11013): the periodic
// purchase plans of OTC funds (410849) between two dates, with fund names from the fund list
// (410810), fund accounts and companies from the fund accounts (410812). "申请" runs the plan
// dialog, then the e-signature gate (410887), and sends the plan the dialog prepared (410847);
// "撤消" cancels the checked plans in one batch of 410848. UI thread.
#include "Business/Mirelle/FundCancel/CFundBatchCancelList.h"
#include "Business/Mirelle/FundList/FundListCellText.h"

#include <map>
#include <string>

class CPeriodicPurchasePlanDlg;
class QDate;
class QDateEdit;

class CFundAIPView final : public CFundBatchCancelList, public IFundPlanNames {
public:
    enum ControlId : int {
        kList = 11010,
        kCount = 11025,
        kApply = 11047,
        kRefresh = 11026,
        kOutput = 11027,
        kBeginLabel = 11037,
        kBegin = 11038,
        kEndLabel = 11039,
        kEnd = 11040,
    };
    static constexpr const char* kPath = "\\基金\\基金定投";
    static constexpr const char* kNothingCheckedText = "请选择你要撤消的新版定时定额！";

    CFundAIPView();
    ~CFundAIPView() override;

    void Refresh() override;
    ITradeBusiWnd* NewInstance() override { return new CFundAIPView; }
    static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CFundAIPView; }

    // The apply button: the dialog, the gate, the plan's request.
    void Apply();
    void SetDateRange(const QDate& begin, const QDate& end);
    // "20240315" as "2024年03月15日"; any other text as it is.
    [[nodiscard]] static std::string DateWithUnits(const std::string& yyyymmdd);

    [[nodiscard]] const CTextTable* GetDataTable() const override { return m_current; }
    [[nodiscard]] std::string GetFundCompanyName(const char* code) const override;
    // IFundPlanNames
    [[nodiscard]] std::string TaAccountOf(const char* tacode) const override;
    [[nodiscard]] std::string FundNameOf(const char* ofcode) const override;

protected:
    void BuildOwnControls() override;
    void OnCreated() override;
    [[nodiscard]] const char* ExportTitle() const override { return "申购查询"; }
    [[nodiscard]] COLORREF RowColour(int tableRow) const override;
    [[nodiscard]] std::string OwnCellText(int tableRow, int column) const override;
    void Layout(int cx, int cy) override;

    void OnInvestmentPlansAnswer() override;
    void OnOtcFundListAnswer() override;
    void OnOrderAnswer(CTextTable* table) override;

    [[nodiscard]] std::string OneCancelText(int tableRow) const override;
    void FillCancelRequest(CRequestTable& request, int tableRow) const override;
    [[nodiscard]] const char* CancelFunction() const override { return "410848"; }

private:
    void RunApplication();

    const CTextTable* m_current = nullptr;
    std::map<std::string, int> m_fundIndex;        // fund code -> row of the fund list
    CPeriodicPurchasePlanDlg* m_dialog = nullptr;  // the plan dialog while it is open
    QDateEdit* m_begin = nullptr;
    QDateEdit* m_end = nullptr;
};
