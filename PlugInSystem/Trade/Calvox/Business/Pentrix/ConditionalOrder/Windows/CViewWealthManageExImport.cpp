// The conditional-order view's parts for the imports of the market-data client's orders and
// for the worker that rebuilds groups from server data.
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesDataManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgSignalImport.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CViewWealthManageEx.h"

#include "Business/Pentrix/ConditionalOrder/Windows/CViewClientRequests.h"
#include "Platform/Clock.h"
#include "Platform/Presenter.h"

namespace {

constexpr const char* kErrorCaption = "错误";

}  // namespace

// The callbacks capture this view, and some capture the data manager or the store by raw pointer
// or reference, so the result must not be used after any of them is gone. The data manager is
// looked up once, here: when there is none yet, isCodeAllowed and isTradingDay stay empty and a
// later manager does not fill them in.
CPolicyImporter::SDependencies CViewWealthManageEx::ImportDependencies()
{
    CPolicyImporter::SDependencies parts;
    CPolicyGroupManager& store = CPolicyGroupManager::GetInstance();
    parts.store = &store;
    parts.settings = &CRichesManagerSetting::Process();
    if (CRichesDataManagerEx* data = Data()) {
        parts.lookups.isCodeAllowed = [data](std::string_view code, bool buy) {
            return data->StaticData().IsCodeAllowed(code, buy);
        };
        parts.lookups.isTradingDay = [this](DWORD date) { return IsTradingDay(date); };
    }
    parts.server = PolicyPartsOf(*this);
    // A plain box is the fallback; Importer() replaces this callback when the client requests
    // exist.
    parts.showRequestMessage = [this](const std::string& text, const std::string& title) {
        (void)plat::MessageBox(GetSafeHwnd(), text, title, MB_ICONINFORMATION);
    };
    parts.showErrorBox = [this](const std::string& text) {
        (void)plat::MessageBox(GetSafeHwnd(), text, kErrorCaption, MB_ICONERROR);
    };
    // The dialog is modal, so the pointer to the caller's orders only has to hold for this call.
    // The held test wants only whether the store has a group for the signal, so the group id it
    // finds is dropped.
    parts.runImportDialog = [this, &store](const std::vector<STradeSignalItem>& orders) {
        CDlgSignalImport dialog(this, COrderManagerDlg::DefaultProfileFile());
        dialog.SetSignals(&orders);
        dialog.SetHeldTest([&store](const STradeSignalItem& item) {
            std::int32_t groupId = 0;
            return store.FindGroupOfSignal(item, groupId);
        });
        return dialog.DoModal() == IDOK;
    };
    // False means check only: the text is filled, but no group is stopped on the server. The
    // import gets true when nothing was found to differ.
    parts.checkPreCloses = [this](std::string& text) { return CheckPreClosePrices(false, text) != 0; };
    parts.reloadPreparedLists = [this] {
        if (m_dialog.GetSafeHwnd() != kNullHwnd)
            m_dialog.ReloadPreparedLists();
    };
    parts.tickCount = [] { return plat::GetTickCount(); };
    return parts;
}

// The choice of message box is made on the first call and kept. If that call comes before
// m_clientRequests exists, the importer keeps the plain box from ImportDependencies for as long as
// it lives.
CPolicyImporter& CViewWealthManageEx::Importer()
{
    if (m_importer == nullptr) {
        CPolicyImporter::SDependencies parts = ImportDependencies();
        if (m_clientRequests != nullptr) {
            CViewClientRequests* requests = m_clientRequests.get();
            parts.showRequestMessage = [requests](const std::string& text, const std::string& title) {
                (void)requests->ShowRequestMessage(1, text, title);
            };
        }
        m_importer = std::make_unique<CPolicyImporter>(std::move(parts));
    }
    return *m_importer;
}

// Only empty seams are filled, so seams meant to replace the worker's must be set first. SetSeams
// replaces the whole struct, and a second call here returns at once, so seams set afterwards do
// not get the worker's functions back.
void CViewWealthManageEx::InstallOwnWorker()
{
    // Once per view: the seams hold the worker they were made with.
    if (m_worker != nullptr)
        return;
    CPolicyViewWorker::SParts parts;
    parts.server = this;
    parts.store = &CPolicyGroupManager::GetInstance();
    parts.refresh = [this] { OnWorkerRefresh(); };
    parts.showError = [this](const std::string& text) {
        (void)plat::MessageBox(GetSafeHwnd(), text, kErrorCaption, MB_ICONERROR);
    };
    m_worker = std::make_unique<CPolicyViewWorker>(std::move(parts));
    // The seams keep this raw pointer, so m_worker must not be replaced or reset while they can
    // still be called.
    CPolicyViewWorker* worker = m_worker.get();
    if (!m_seams.startWorker)
        m_seams.startWorker = [worker](int job) { (void)worker->Start(job); };
    if (!m_seams.stopWorker)
        m_seams.stopWorker = [worker] { worker->Stop(); };
    if (!m_seams.workerBusy)
        m_seams.workerBusy = [worker] { return worker->Busy(); };
    if (!m_seams.dispatchSafeMessages)
        m_seams.dispatchSafeMessages = [worker] { worker->Dispatch(); };
}
