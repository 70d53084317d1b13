#pragma once

// The OTC fund cancel list (form 11006): today's cancellable fund orders
// ("\基金\场外基金\基金撤单", cancel 410804) or the orders still in their cooling-off period
// ("\基金\场外基金\基金冷静期撤单", cancel 410862), cancelled in one batch. The path decides the
// query, the cancel request, the columns and the export's title. Statuses are shown by their
// dictionary names, fund companies by the names of 417416. UI thread.
#include "Business/Mirelle/FundCancel/CFundBatchCancelList.h"

class CCancelOrderWnd final : public CFundBatchCancelList {
public:
    enum ControlId : int {
        kList = 11010,
        kCount = 11025,
        kRefresh = 11026,
        kOutput = 11027,
    };
    static constexpr const char* kCancelPath = "\\基金\\场外基金\\基金撤单";
    static constexpr const char* kCoolingOffPath = "\\基金\\场外基金\\基金冷静期撤单";
    static constexpr const char* kNothingCheckedText =
        "请选择你要撤消的开放式基金交易单！\r\n你可以在此页面双击记录进行"
        "撤单，也可以在基金委托查询界面双击记录进行撤单！";

    explicit CCancelOrderWnd(std::string menuPath = kCancelPath);

    void Refresh() override;
    ITradeBusiWnd* NewInstance() override { return new CCancelOrderWnd(GetMenuPath()); }
    // The registration table's maker: the prototype keeps the row's path.
    static ITradeBusiWnd* MakePrototype(const char* menuPath, bool);

    [[nodiscard]] const CTextTable* GetDataTable() const override { return m_current; }
    [[nodiscard]] bool IsCoolingOff() const { return m_coolingOff; }

protected:
    void OnCreated() override { Refresh(); }
    [[nodiscard]] const char* ExportTitle() const override;
    [[nodiscard]] COLORREF RowColour(int tableRow) const override;
    [[nodiscard]] std::string OwnCellText(int tableRow, int column) const override;
    void Layout(int cx, int cy) override;

    void OnFundOrdersAnswer() override;
    void OnCoolingOffOrdersAnswer() override;
    void OnFundCompaniesAnswer() override;

    [[nodiscard]] std::string OneCancelText(int tableRow) const override;
    void OnCancelDeclined() override;
    void FillCancelRequest(CRequestTable& request, int tableRow) const override;
    [[nodiscard]] const char* CancelFunction() const override { return m_coolingOff ? "410862" : "410804"; }

private:
    void FillList();
    [[nodiscard]] std::string Value(int tableRow, const char* key) const;

    const bool m_coolingOff;
    const bool m_known;  // one of the two paths: anything else asks nothing
    const CTextTable* m_current = nullptr;
};
