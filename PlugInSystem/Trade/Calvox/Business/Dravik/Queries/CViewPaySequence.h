#pragma once

// The payment order of the winning allotments still to be paid ("\股票\新股申购\新股申购中签顺序设置",
// form 5023). Every showing asks the winning lots (411547) and lists those of status '0'; their
// "clearsno" cell is edited in place. A changed number is put back in the cell, asked about,
// and on OK sent as 411548 with the number the investor confirmed. Every setting sent is
// tracked for the window's life: when the last one is settled one summary counts them all.
// The window checks neither the range nor numbers used twice; the counter decides. UI thread.
#include "Business/Dravik/Views/CNewStockListView.h"
#include "Common/TradeHelpers/CMultiRequestList.h"

#include <array>

class CViewPaySequence : public CNewStockListView {
public:
    static constexpr const char* kPath = "\\股票\\新股申购\\新股申购中签顺序设置";
    enum ControlId : int {
        kSetOrder = 5003,
        kExplain = 5004,
        kHint = 5012,
    };
    static constexpr const char* kChooseRow = "请选择要设置缴款顺序的行，\r\n或者单击要修改顺序的单元格！";
    static constexpr const char* kNoShareholder = "未找到对应的股东项！";

    CViewPaySequence();

    void Refresh() override;
    void Close() override;
    ITradeBusiWnd* NewInstance() override { return new CViewPaySequence; }
    [[nodiscard]] static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CViewPaySequence; }
    [[nodiscard]] const char* ExportTitle() const override { return "新股申购中签顺序设置"; }

    // Button 5003: the editor on the selected row's number, or the hint without a listed row.
    void OnSetOrder();
    // Button 5004: how equal numbers are settled.
    void OnExplain();
    [[nodiscard]] const CMultiRequestList& Settings() const { return m_settings; }
    [[nodiscard]] std::array<unsigned, 2> RequestIds() const { return {m_listId, m_systemDateId}; }

protected:
    void BuildForm() override;
    void OnAnswer(const TradeEventRecord& record) override;
    bool TakeTrackedEvent(const TradeEventRecord& record) override;
    void OnShowWindow(BOOL show, UINT status) override;
    [[nodiscard]] bool IsListed(int row) const override;
    [[nodiscard]] std::string FormatCell(int row, const std::string& field, const std::string& value) const override;
    [[nodiscard]] std::pair<COLORREF, COLORREF> RowColours() const override;
    [[nodiscard]] std::optional<std::pair<COLORREF, COLORREF>> FieldColours(const std::string& field) const override;

private:
    // The list's editor ended on a row with the typed text.
    void OnEditEnd(int item, const std::string& typed);
    void SendPaySequence(int tableRow, int number);

    unsigned m_listId = 0;
    CMultiRequestList m_settings;
};
