#pragma once

// The OTC fund holdings ("\基金\场外基金\场外基金查询\基金份额查询", form 11009): the shares per
// fund (410809, all pages) in the list, and above it a painted band with one line per currency
// of the fund account (410502: balance, available, the funds' market value, assets). A row is
// red when it gains (ofbal x (nav - currentcost) above 0.0001), otherwise blue, and its
// "totalprofitqty" is that gain. UI thread.
#include "Business/Mirelle/FundList/CFundListFrame.h"
#include "Common/Controls/SummaryBand.h"

#include <map>

class QPainter;

class CFundSharesView final : public CFundListFrame {
public:
    enum ControlId : int {
        kCount = 11025,
        kList = 11039,
        kRefresh = 11040,
        kOutput = 11041,
    };
    static constexpr int kBandLineHeight = 25;  // pixels

    CFundSharesView();

    void Refresh() override;
    ITradeBusiWnd* NewInstance() override { return new CFundSharesView; }
    static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CFundSharesView; }

    [[nodiscard]] const CTextTable* GetDataTable() const override { return &Table(EFundKind::FundShares); }
    // The band's lines as painted, one per currency row of the funds answer.
    [[nodiscard]] SummaryBandLines BandLines() const;
    [[nodiscard]] std::vector<int> BandSlotWidths() const;
    // A holding's gain: ofbal x (nav - currentcost).
    [[nodiscard]] double Profit(int tableRow) const;

protected:
    void OnCreated() override { Refresh(); }
    [[nodiscard]] const char* ExportTitle() const override { return "基金持仓"; }
    [[nodiscard]] COLORREF RowColour(int tableRow) const override;
    [[nodiscard]] std::string OwnCellText(int tableRow, int column) const override;
    void Layout(int cx, int cy) override;
    [[nodiscard]] QWidget* MakeGround() override;

    void OnFundsAnswer() override;
    void OnFundSharesAnswer() override;

private:
    void Paint(QPainter& painter);
    [[nodiscard]] double Number(int row, const char* column) const;

    // The market value of the funds per currency, by the first character of the rows'
    // "moneytype" (a row without one is a renminbi fund): each band line sums its own.
    std::map<char, double> m_marketValueSums;
};
