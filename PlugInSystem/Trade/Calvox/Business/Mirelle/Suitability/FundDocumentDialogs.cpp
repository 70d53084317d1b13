/*
 * Picks the dialog class and caption for a must-read fund document and runs it, returning
 * DoModal's answer. A document other than Summary is shown as the risk disclosure.
 */
#include "Business/Mirelle/Suitability/FundDocumentDialogs.h"

#include "Business/Mirelle/Suitability/CImpIDispatch.h"
#include "Common/Controls/CFundInfoBrowserDlg.h"
#include "Common/Controls/CFundRiskTipBrowserDlg.h"

namespace mirelle {
namespace {

constexpr RECT kDocumentRect{0, 0, 1024, 768};

int Run(CFundDocumentBrowserDlg& dialog)
{
    // The bridge goes in before DoModal, which returns only once the dialog is closed.
    dialog.SetPageBridge(&PageScriptObject());
    return dialog.DoModal();
}

}  // namespace

int RunFundDocumentDialog(EFundDocument document, const std::string& address, CWnd* parent)
{
    if (document == EFundDocument::Summary) {
        CFundInfoBrowserDlg dialog(address, "基金概要信息", kDocumentRect, parent);
        return Run(dialog);
    }
    CFundRiskTipBrowserDlg dialog(address, "风险揭示书", kDocumentRect, parent);
    return Run(dialog);
}

}  // namespace mirelle
