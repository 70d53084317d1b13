// The batch buy view against the trading-server peer on loopback: a batch of 60 orders submitted
// (the confirmation answered at once) until its summary is shown, beside 60 bare sends of the
// same order through the central plug-in's manager until their 60 answers are in, in the same
// run. Both are timed as the UI thread's own processor time, so the waits for the peer and the
// channel's threads count for neither: the difference is what the view adds per batch (building
// and sending the orders, their bookkeeping, the answers' dispatch and the summary).
//
// No event loop runs here (the waits pump the thread's events), so an object deleted later
// (deleteLater) would never go: its event stays in the thread's queue, which every pass of the
// pump walks again. The batch leaves such events at each submit, so the queue grew with every
// iteration, and the bare sends measured after the batch paid for it, by as much as the batch had
// left (1.9 to 2.5 ms in three runs after the batch, 1.4 to 1.6 ms alone). Each iteration of both now
// ends, untimed, by deleting what was left to delete, as the program's event loop does when it
// gets back to it.
#include "BaselineReporter.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Business/Pentrix/SpecialOrders/CViewBatchBuy.h"
#include "CentralBenchRig.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/ReqData/CReqData.h"
#include "Platform/IPresenter.h"
#include "Platform/Presenter.h"
#include "Platform/Wait.h"
#include "Platform/Widgets/CDialog.h"
#include "ThreadClock.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSlices = 60;
// A cap on each wait, so that a broken channel ends the run instead of hanging it.
constexpr int kWaitCapMs = 60'000;

std::unique_ptr<CEnvironment> g_environment;

CEnvironment& Environment()
{
    if (!g_environment)
        g_environment = std::make_unique<CEnvironment>([](peers::trading::STradingServerPeerOptions&) {});
    return *g_environment;
}

// Confirms every dialog and answers every box at once, counting the boxes.
class CAnsweringPresenter final : public IPresenter {
public:
    int ShowMessageBox(const MessageBoxCall&) override
    {
        ++boxes;
        return IDOK;
    }
    int RunModal(CDialog&) override { return IDOK; }

    int boxes = 0;
};

// What an event loop deletes when control returns to it: outside the timing.
void DeleteWhatWasLeft()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool PumpCapped(const std::function<bool()>& condition)
{
    bool expired = false;
    QTimer cap;
    cap.setSingleShot(true);
    QObject::connect(&cap, &QTimer::timeout, [&] { expired = true; });
    cap.start(kWaitCapMs);
    (void)plat::PumpUntil([&] { return expired || condition(); }, plat::kWaitForever);
    return !expired;
}

void BM_BatchOfSixty(benchmark::State& state)
{
    CEnvironment& env = Environment();
    if (!env.ok) {
        state.SkipWithError("no peer");
        return;
    }
    SSession session(env);
    if (!session.ok) {
        state.SkipWithError("the login failed");
        return;
    }
    SetPentrixManager(session.object->Manager());
    CAnsweringPresenter presenter;
    plat::SetPresenter(&presenter);
    CWidgetWnd parent;
    (void)parent.CreateWidgetWindow(nullptr);
    parent.GetWidget()->resize(1100, 480);
    parent.GetWidget()->show();
    auto* view = new CViewBatchBuy;
    const bool made = view->CreateUnder(&parent) != FALSE;
    view->MoveWindow(0, 0, 1100, 480);
    view->ShowWindow(SW_SHOW);
    (void)view->KillTimer(CViewBatchBuy::kQuoteTimerId);
    auto* code = qobject_cast<QLineEdit*>(view->GetDlgItem(CViewBatchBuy::kCode));
    auto* submit = qobject_cast<QPushButton*>(view->GetDlgItem(CViewBatchBuy::kSubmit));
    DeleteWhatWasLeft();
    for (auto _ : state) {
        if (!made)
            break;
        // An accepted batch empties the code: each batch starts from a filled form, untimed.
        code->setText("600000");
        if (!PumpCapped([&] { return !view->GetDlgItemText(CViewBatchBuy::kMaximum).empty(); })) {
            state.SkipWithError("the view was not filled");
            break;
        }
        view->SetDlgItemText(CBatchOrderView::kPerOrder, "100");
        view->SetDlgItemText(CViewBatchBuy::kTotal, "6000");
        const int boxes = presenter.boxes;
        const double start = ThreadSeconds();
        submit->click();
        const bool summarised = PumpCapped([&] { return presenter.boxes > boxes; });
        state.SetIterationTime(ThreadSeconds() - start);
        DeleteWhatWasLeft();
        if (!summarised) {
            state.SkipWithError("no summary");
            break;
        }
    }
    if (!made)
        state.SkipWithError("the view could not be made");
    view->Close();
    parent.DestroyWindow();
    plat::SetPresenter(nullptr);
    SetPentrixManager(nullptr);
    state.counters["orders"] = kSlices;
}
BENCHMARK(BM_BatchOfSixty)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The baseline: the same order 60 times through the manager into a window that only counts the
// answers.
void BM_BareSends(benchmark::State& state)
{
    CEnvironment& env = Environment();
    if (!env.ok) {
        state.SkipWithError("no peer");
        return;
    }
    SSession session(env);
    if (!session.ok) {
        state.SkipWithError("the login failed");
        return;
    }
    ITradeBusiWndManager* manager = session.object->Manager();
    SAccountInfo* account = manager->GetCurrentAccount();
    if (account == nullptr || account->RecordCount() == 0) {
        state.SkipWithError("no account");
        return;
    }
    CCountingWindow window;
    const std::string text =
        "FUN=410411&TBL_IN=market,secuid,fundid,stkcode,bsflag,price,qty,ordergroup,bankcode,creditid,creditflag,"
        "remark,targetseat,promiseno,risksno,autoflag,enddate,linkman,linkway,linkmarket,linksecuid,sorttype,"
        "mergematchcode,mergematchdate,oldorderid,prodcode,pricetype,blackflag,dzsaletype,risksignsno;"
        "1,A100200300,100200300,600000,0B,10.53,100,0,,,,,,,,,,,,,,,,,,,,,,;";
    DeleteWhatWasLeft();
    for (auto _ : state) {
        const std::size_t target = window.answers + window.failures + kSlices;
        const double start = ThreadSeconds();
        for (int i = 0; i < kSlices; ++i) {
            std::vector<BYTE> buffer = MakeTextRequestBuffer(text);
            manager->FillRequestHeader(reinterpret_cast<char*>(buffer.data()), account->LoginRecordBytes(0).data());
            unsigned id = 0;
            (void)manager->SendRequestDefault(&id, RequestKindTextTable, buffer.data(),
                                              static_cast<unsigned>(buffer.size()), window.GetSafeHwnd());
        }
        const bool answered = PumpCapped([&] { return window.answers + window.failures >= target; });
        state.SetIterationTime(ThreadSeconds() - start);
        DeleteWhatWasLeft();
        if (!answered || window.failures != 0) {
            state.SkipWithError("not every order was answered");
            break;
        }
    }
    state.counters["orders"] = kSlices;
}
BENCHMARK(BM_BareSends)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    // The view and the panel are widgets; nothing is shown.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CBaselineReporter reporter("BM_BatchOfSixty/min_time:2.000/manual_time", "BM_BareSends/min_time:2.000/manual_time",
                               [](double batch, double bare, const char*) {
                                   std::printf("batch of 60 %.1f us, 60 bare sends %.1f us of the UI thread: the "
                                               "view adds %.1f us per batch, %.0f%% of it\n",
                                               batch, bare, batch - bare,
                                               batch > 0 ? 100.0 * (batch - bare) / batch : 0.0);
                               });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_environment.reset();
    return 0;
}
