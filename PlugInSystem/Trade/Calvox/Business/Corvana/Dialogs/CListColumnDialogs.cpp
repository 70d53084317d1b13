/*
 * Runs each column dialog modally on the stack: it hands in the columns, waits for the answer and
 * copies the edited set out only on IDOK, so after any other answer the caller's vector is
 * untouched.
 */
#include "Business/Corvana/Dialogs/CListColumnDialogs.h"

#include "Business/Corvana/Dialogs/CDlgChangeColumnSequence.h"
#include "Business/Corvana/Dialogs/CDlgSum.h"

#include <utility>

CListColumnDialogs::CListColumnDialogs(std::function<int()> dpi) : m_dpi(std::move(dpi)) {}

int CListColumnDialogs::Dpi() const
{
    // Without a source the answer is 0, which the dialogs' constructors turn into 96.
    return m_dpi ? m_dpi() : 0;
}

int CListColumnDialogs::RunColumnOrder(const std::vector<SListColItem>& current, const std::vector<SListColItem>& all,
                                       std::vector<SListColItem>& result)
{
    CDlgChangeColumnSequence dialog(nullptr, Dpi());
    dialog.SetColumns(current, all);
    const int answer = dialog.DoModal();
    // Any negative answer from DoModal is reported as the single value kCannotRun.
    if (answer < 0)
        return kCannotRun;
    if (answer == IDOK)
        dialog.GetColumns(result);
    return answer;
}

int CListColumnDialogs::RunColumnSum(const std::vector<SListColItem>& current, std::vector<SListColItem>& checked)
{
    CDlgSum dialog(nullptr, Dpi());
    dialog.SetColumns(current);
    const int answer = dialog.DoModal();
    if (answer < 0)
        return kCannotRun;
    if (answer == IDOK)
        dialog.GetCheckedColumns(checked);
    return answer;
}
