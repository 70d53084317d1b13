#pragma once

// What the bond windows built around one answer list share (the convertible-bond subscription
// views and the bond query lists): the business window on the grey form, its own request part
// (every answer, error and time-out of the window goes to it, after the window's tracked batch
// had its look), the answer list with its layout path, pop-up menu and export, and the menu's
// commands also as WM_COMMAND. Each window builds its own controls, places them and its list,
// and says how a field's value reads. Close cancels every request still out. UI thread.
#include "Business/Lumeno/BondRequest/CBondDataReq.h"
#include "Business/Lumeno/Display/CBondAnswerList.h"
#include "Common/Interfaces/ITradeBusiWnd.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <string>

class CBondListWindow : public CWidgetWnd, public ITradeBusiWnd, public CBondDataReq {
public:
    ~CBondListWindow() override;

    // ITradeBusiWnd, in its slot order (Refresh and NewInstance are each window's).
    void* QueryInterface(int id) override;
    BOOL Create(IView* host) override;
    void Close() override;
    HWND GetHwnd() override { return GetSafeHwnd(); }
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }
    void Reserved7(void*, void*) override {}

    // Makes the window under parent and refreshes it: what Create does with the host's window.
    // False without the plug-in's manager.
    BOOL CreateUnder(CWnd* parent);

    [[nodiscard]] CBondAnswerList& AnswerList() { return m_answers; }
    [[nodiscard]] const CBondAnswerList& AnswerList() const { return m_answers; }
    // The list's text of a cell (row 0 titles, a data row of the answer), as the export has it.
    [[nodiscard]] std::string CellText(int row, int column) const { return m_answers.CellText(row, column); }
    // The export of the listed rows.
    virtual void ExportList() = 0;

protected:
    CBondListWindow(std::string layoutPath, int listId, bool keepsTypedTexts);

    // The window's controls, made once the list exists.
    virtual void BuildForm() = 0;
    // Places the controls and the list in a client area of cx × cy.
    virtual void PlaceControls(int cx, int cy) = 0;
    // A cell's text from its field's value (the value itself by default).
    [[nodiscard]] virtual std::string FormatCell(int row, const SListColItem& column, const std::string& value) const;
    // A channel event the window takes before its request part does (a batch's order).
    virtual bool TakeTrackedEvent(const TradeEventRecord&) { return false; }
    // After each event the request part saw, with the request it named.
    virtual void AfterEvent(unsigned /*requestId*/) {}

    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The market's name for the first character of a code (empty without a name).
    [[nodiscard]] static std::string MarketName(const std::string& code);
    // A value of the issues' answer ("" for a missing column or row).
    [[nodiscard]] std::string IssueValue(int row, const char* field) const;
    [[nodiscard]] bool IsIssueRow(int row) const { return row >= 1 && row < m_issuesTable.GetRowCount(); }
    // A convertible or exchangeable bond issue: stktype "8" or "t".
    [[nodiscard]] bool IsBondIssue(int row) const;
    [[nodiscard]] SAccountInfo* CurrentAccount() const;
    // The available renminbi ("moneytype" "0") of every row of the funds answer.
    [[nodiscard]] double YuanFunds() const;
    void ShowBox(const std::string& text, const char* caption, UINT type = MB_ICONINFORMATION);

private:
    const std::string m_layoutPath;
    const int m_listId;
    const bool m_keepsTypedTexts;
    CBondAnswerList m_answers;
};
