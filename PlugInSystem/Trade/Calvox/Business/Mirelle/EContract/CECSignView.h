#pragma once

// The signing of an asset-management product's electronic contract (form 11011, its menu path
// kPath): the list shows the products the central plug-in keeps for electronic contracts with
// their check state (410888); for the selected product the investor confirms the customer's
// information, then reads the risk notice, the product description and the contract text in
// this order (each box is checked only by its step), and "我同意签署" sends the signing
// (410886). The button stays disabled until the signing is answered, refused or timed out. The
// reading state belongs to the selected product and follows it across sorts. Documents are
// opened only at http and https addresses. UI thread.
#include "Business/Mirelle/FundList/CFundListFrame.h"
#include "Common/Request/CTextTable.h"

#include <string>

class QRect;
class QSize;

class CECSignView final : public CFundListFrame {
public:
    enum ControlId : int {
        kSign = 1,
        kRefuse = 2,
        kList = 11010,
        kReadOrder = 11011,
        kFirstBox = 11050,   // 11050 to 11053, one per step
        kFirstLink = 11054,  // 11054 to 11057
        kFirstStep = 11058,  // 11058 to 11061
        // The frame's count and buttons, unused here.
        kCount = 11190,
        kRefresh = 11191,
        kOutput = 11192,
    };
    static constexpr int kStepCount = 4;
    static constexpr const char* kPath = "\\基金\\资管产品电子合同\\电子合同签署";
    static constexpr const char* kColumnPath = "\\基金\\资管产品电子合同\\电子合同状态查询";

    CECSignView();

    static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CECSignView; }
    ITradeBusiWnd* NewInstance() override { return new CECSignView; }
    // The signing still out is cancelled with every other request.
    void Close() override;
    void Refresh() override;

    [[nodiscard]] const CTextTable* GetDataTable() const override { return m_current; }
    [[nodiscard]] std::string GetFundCompanyName(const char*) const override { return {}; }

    // A reading step, 0 to 3 (customer information, risk notice, description, contract).
    void Read(int step);
    // "我同意签署".
    void Sign();
    // The answer row of the product whose reading is shown; -1 for none.
    [[nodiscard]] int ShownProductRow() const { return m_shownRow; }
    // Where the list goes in a client of size at dpi.
    [[nodiscard]] static QRect ListRect(const QSize& client, int dpi);

protected:
    void BuildOwnControls() override;
    void OnCreated() override;
    [[nodiscard]] const char* ColumnPath() const override { return kColumnPath; }
    [[nodiscard]] const char* ExportTitle() const override { return "电子合同签署"; }
    [[nodiscard]] COLORREF RowColour(int) const override { return 0; }
    [[nodiscard]] std::string OwnCellText(int tableRow, int column) const override;
    void OnChannelEvent(const TradeEventRecord& record) override;
    void Layout(int cx, int cy) override;
    void OnEContractStatusAnswer() override;

private:
    void OnSelectionChanged();
    void ShowPanel(bool show);
    void UpdateSignButton();
    // The selected product's answer row, or -1 (no selection, manager or table).
    [[nodiscard]] int SelectedProductRow() const;
    [[nodiscard]] bool Checked(int step) const;
    void Prompt(const char* text) const;

    CTextTable m_products{10};  // the products the central plug-in keeps
    const CTextTable* m_current = nullptr;
    int m_shownRow = -1;
    unsigned m_signId = 0;
    QWidget* m_panel = nullptr;
};
