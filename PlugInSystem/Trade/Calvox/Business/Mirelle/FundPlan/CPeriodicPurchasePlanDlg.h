#pragma once

// The application for a new periodic fixed-amount purchase plan of an OTC fund (dialog 11017,
// "新版定时定额申请"): fund code, monthly debit day, amount per period and the date range. The
// code is looked up at the counter (410810) at six characters; a fund closed to plans stops the
// list with "该基金不允许定投！". OK checks the entries, runs the purchase steps (risk-tip
// setting, summary, first-trade disclosure, suitability), asks for the final confirmation and
// ends with IDOK leaving the plan's request (410847) prepared for the view to send; any
// failure leaves the dialog open with every entry. UI thread.
#include "Business/Mirelle/FundList/IFundDataOutput.h"
#include "Business/Mirelle/FundRequest/CFundDataReq.h"
#include "Platform/Widgets/CDialog.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CMgListCtrlBase;
class CRequestTable;
class CTableRowsModel;
class QComboBox;
class QDate;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPoint;

class CPeriodicPurchasePlanDlg final : public CDialog, public IFundDataOutput, public CFundDataReq {
public:
    enum ControlId : int {
        kCode = 11000,
        kName = 11120,
        kNav = 11080,
        kCharge = 11081,
        kCycle = 11005,
        kDebitDay = 11082,
        kAmount = 11083,
        kApplyDate = 11085,
        kExpiry = 11006,
        kBegin = 11084,
        kEnd = 11086,
        kCompany = 11087,
        kList = 11088,
    };
    static constexpr const char* kCaption = "新版定时定额申请";
    static constexpr const char* kColumnPath = "\\基金\\基金定投\\定投申请";
    static constexpr int kExportCommand = 32771;
    static constexpr int kReloadCommand = 32772;

    // companies: the view's fund-company answer (may be null), which outlives the dialog.
    explicit CPeriodicPurchasePlanDlg(const CTextTable* companies, CWnd* parent = nullptr);
    ~CPeriodicPurchasePlanDlg() override;

    // The plan's end date by default: ten years on, the 29th of February becoming the 28th.
    [[nodiscard]] static QDate DefaultEndDate(const QDate& today);

    // The request OK prepared; null before OK got that far.
    [[nodiscard]] const CRequestTable* PreparedRequest() const { return m_request.get(); }
    // The fund list's cells and its export's: row 0 the titles, row n the n-th listed fund.
    [[nodiscard]] std::string ExportCell(int row, int column) const;
    [[nodiscard]] CMgListCtrlBase* List() const { return m_list; }

    // IFundDataOutput
    [[nodiscard]] const CTextTable* GetDataTable() const override { return &Table(EFundKind::OtcFundList); }
    [[nodiscard]] const std::vector<SListColItem>& GetColumnItems() const override { return m_columns; }
    [[nodiscard]] const char* GetMenuPath() const override { return kColumnPath; }
    [[nodiscard]] std::string GetFundCompanyName(const char*) const override { return {}; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOtcFundListAnswer() override;

private:
    void BuildForm();
    void OnCodeChanged();
    void FillList();
    // The fund of an answer row into the form (the code too when asked).
    void TakeRow(int tableRow, bool setCode);
    void Export();
    void ShowContextMenu(const QPoint& point);
    // The steps of OK; true when the plan is confirmed.
    bool RunApplication();
    [[nodiscard]] std::string CellText(int tableRow, int column) const;
    [[nodiscard]] std::string FundValue(int tableRow, const char* column) const;
    // The fund row's "taacc", else the investor's account at the row's fund company.
    [[nodiscard]] std::string FundAccountOf(int tableRow) const;

    const CTextTable* m_companies;
    std::vector<SListColItem> m_columns;
    std::map<std::string, int> m_fundIndex;  // listed fund code -> answer row
    std::vector<int> m_listed;
    std::unique_ptr<CRequestTable> m_request;
    std::unique_ptr<CTableRowsModel> m_model;
    bool m_loaded = false;
    bool m_applying = false;

    CMgListCtrlBase* m_list = nullptr;
    QLineEdit* m_code = nullptr;
    QLabel* m_name = nullptr;
    QLineEdit* m_nav = nullptr;
    QLineEdit* m_charge = nullptr;
    QComboBox* m_cycle = nullptr;
    QComboBox* m_debitDay = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_applyDate = nullptr;
    QComboBox* m_expiry = nullptr;
    QDateEdit* m_begin = nullptr;
    QDateEdit* m_end = nullptr;
    QComboBox* m_company = nullptr;
};
