/*
 * Builds the one-key dialog from the process-wide objects and runs it modally. While it is up, the
 * other two functions reach it through COneKeyCommitDlg::Open() and do nothing when no dialog is
 * open.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/OneKeyDialogRunner.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CDataManagerLookups.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesDataManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Windows/COneKeyCommitDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/PolicyViewGlobals.h"
#include "Business/Pentrix/Shared/IPentrixServices.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"

int RunOneKeyDialog(int mode, CWnd* parent, IPolicyManagerHost* host)
{
    CRichesDataManagerEx* data = PolicyDataManager();
    if (data == nullptr)
        return 0;
    // Declared before the dialog, which gets its address, so that it is destroyed after it.
    // DoModal blocks, keeping both alive for the whole run.
    const CDataManagerLookups lookups(*data, data->Calendar());
    COneKeyCommitDlg dialog(mode, parent,
                            SOneKeyParts{&CPolicyGroupManager::GetInstance(), &lookups, &data->Calendar(),
                                         &CRichesManagerSetting::Process(), host, PentrixManager(), [] {
                                             // Looked up afresh at each call, because the answer
                                             // may change while the dialog is open.
                                             const IPentrixServices* object = PentrixObject();
                                             return object != nullptr && object->ConditionalOrderView() != nullptr;
                                         }});
    return dialog.DoModal();
}

void RecheckOpenOneKeyDialog()
{
    if (COneKeyCommitDlg* open = COneKeyCommitDlg::Open())
        open->ReloadHook();
}

void ClearOpenOneKeyDialog()
{
    if (COneKeyCommitDlg* open = COneKeyCommitDlg::Open())
        open->ClearList();
}
