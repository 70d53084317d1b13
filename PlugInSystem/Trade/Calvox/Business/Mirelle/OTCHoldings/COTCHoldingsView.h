#pragma once

// An OTC fund order form above the list of the OTC funds held (410809, all pages): the
// investor picks a holding by a double-click on its row or by typing its code, fills in the
// form and submits. The view owns the code edit with its rules (digits and letters only, six
// of them; a complete code is looked up among the listed rows), the list with its red line and
// export, the key walk, the confirmation and the holding lookups every such form needs. Each
// view builds its fields, reacts to a taken row and a complete code, and submits. UI thread.
#include "Business/Mirelle/FundList/CFundListFrame.h"
#include "Business/Mirelle/OTCHoldings/OTCHoldingsForm.h"
#include "Common/Controls/COrderPressHold.h"

#include <optional>
#include <string>

class QGridLayout;
class QLabel;
class QLineEdit;

class COTCHoldingsView : public CFundListFrame {
public:
    enum ControlId : int {
        kCode = 11000,
        kList = 11010,
        kPickHint = 11011,
        // The frame's count and buttons, unused here: the context menu refreshes and exports.
        kCount = 11190,
        kRefresh = 11191,
        kOutput = 11192,
    };
    static constexpr int kShareStep = 100;

    explicit COTCHoldingsView(const SOTCHoldingsForm& form);

    void Refresh() override;
    // The submit (the button, the key walk's Enter). A window closed while it waits (the
    // confirmation, a request) ends it without touching the form; nothing more is sent.
    void Submit();
    BOOL PreTranslateMessage(MSG* msg) override;
    [[nodiscard]] const CTextTable* GetDataTable() const override { return &Table(EFundKind::FundShares); }
    [[nodiscard]] const SOTCHoldingsForm& Form() const { return m_form; }

    // The first data row of the shares answer whose "ofcode" equals code, ignoring case; -1.
    [[nodiscard]] int HoldingRow(const std::string& code) const;
    // A value of a shares answer row; empty when absent.
    [[nodiscard]] std::string HoldingValue(int row, const char* column) const;
    // "marketvalue" over "ofbal" with four decimals; "0.0000" for a balance of 0.0001 or less.
    [[nodiscard]] std::string NetValueText(int row) const;
    // The answer row of the first listed item whose "基金代码" cell equals code, ignoring case; -1.
    [[nodiscard]] int ListedRowOfCode(const std::string& code) const;
    // The shares edit after one press of its spin: 100 up, 100 less 0.0001 down, never below 0,
    // with two decimals.
    [[nodiscard]] static std::string StepShares(const std::string& text, int direction);
    // The text of a control of the form.
    [[nodiscard]] std::string FieldText(int id) const;
    void SetFieldText(int id, const std::string& text);

protected:
    // The view's fields, in the grid above the list.
    virtual void BuildFields(QGridLayout* grid) = 0;
    // The double-clicked row of the shares answer (a data row).
    virtual void TakeRow(int tableRow) = 0;
    // A typed code reached six characters; listedRow is its listed row's answer row or -1.
    virtual void OnCodeComplete(const std::string& code, int listedRow) = 0;
    // The code is shorter than six characters.
    virtual void OnCodeIncomplete() = 0;
    // The view's submit steps, run kept alive (CFundListFrame::RunKeptAlive): the id of the
    // request it sent, 0 when nothing went out. The submit is held until the channel names it.
    virtual unsigned SubmitForm() = 0;

    // Writes the code of a taken row, which is then not looked up again.
    void WriteTakenCode(const std::string& code);
    QLineEdit* CodeEdit() const { return m_code; }
    // A label of the form in the plug-in's font.
    [[nodiscard]] QLabel* Label(const char* text) const;
    // The investor's answer to the confirmation ("基金交易确认", "确认" in the form's colour):
    // true only for 1, so that a dialog that failed or was closed sends nothing, and only while
    // the window is still open.
    [[nodiscard]] bool Confirm(const std::string& text) const;
    // The current account's fund id, or none without an account holding a login record.
    [[nodiscard]] std::optional<std::string> FundIdText() const;
    [[nodiscard]] SAccountInfo* CurrentAccountInfo() const;
    // A box titled "提示" with the information icon.
    void Tip(const std::string& text) const;

    void BuildOwnControls() final;
    [[nodiscard]] const char* ColumnPath() const override { return m_form.columnPath; }
    [[nodiscard]] const char* ExportTitle() const override { return "基金持仓"; }
    [[nodiscard]] COLORREF RowColour(int) const override;
    void Layout(int cx, int cy) override;
    [[nodiscard]] QWidget* MakeGround() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnFundSharesAnswer() override;
    void OnChannelEvent(const TradeEventRecord& record) override;

private:
    void OnCodeChanged();
    void MoveFocus(int id);

    const SOTCHoldingsForm& m_form;
    QLineEdit* m_code = nullptr;
    QLabel* m_pickHint = nullptr;
    QWidget* m_fields = nullptr;
    COrderPressHold m_orderHold;
    bool m_codeByTake = false;
};
