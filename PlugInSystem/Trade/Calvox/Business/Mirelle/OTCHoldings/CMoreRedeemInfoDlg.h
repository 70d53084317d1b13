#pragma once

// The dates from which the shares of one OTC fund become redeemable (the redeemable-date
// answer, 410898): one row per date of the fund, earliest first, and the sum of the shares
// they free above the list. OK and Cancel both close it. UI thread.
#include "Platform/Widgets/CDialog.h"

#include <memory>
#include <string>

class CMgListCtrlBase;
class CTableRowsModel;
class CTextTable;

class CMoreRedeemInfoDlg final : public CDialog {
public:
    enum ControlId : int { kList = 11010, kHeld = 11119 };
    static constexpr const char* kNoRowsText = "没有相应的查询信息！";

    // The answers are the view's and outlive the dialog. The view hands over the redeemable
    // quantities beside the dates; the dialog shows the dates' rows and the sum of their shares,
    // and reads nothing of the quantities.
    CMoreRedeemInfoDlg(std::string code, const CTextTable& quantities, const CTextTable& dates, CWnd* parent = nullptr);
    ~CMoreRedeemInfoDlg() override;

    [[nodiscard]] CMgListCtrlBase* List() const { return m_list; }

protected:
    bool OnInitDialog() override;

private:
    [[nodiscard]] std::string CellText(int tableRow, int column) const;

    std::string m_code;
    const CTextTable& m_dates;
    std::unique_ptr<CTableRowsModel> m_model;
    CMgListCtrlBase* m_list = nullptr;
};
