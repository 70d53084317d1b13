// The one-key submit of 100 prepared buy groups through the dialog against the trading-server
// peer answering at once, beside bare 6112 round trips of the same request through the same
// logged-in channel in the same run: what the dialog adds per group. Each wait ends on its
// group's answer, so the two should differ by the dialog's own work, not by a poll period. The
// submit is timed from the click on a dialog already on screen; opening the dialog until it is
// shown and painted is a benchmark of its own. Beside the bare round trips, the same run of them
// with the one save the submit run must make, given to a plain flushed replace of the same bytes.
#include "BaselineReporter.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesOrderManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFile.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyGroupFixture.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupTestKit.h"
#include "Business/Pentrix/ConditionalOrder/Windows/COneKeyCommitDlg.h"
#include "Business/Pentrix/ConditionalOrder/Windows/FakeManagerHost.h"
#include "Business/Pentrix/EndToEnd/PolicyChannelManager.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "CountingWindow.h"
#include "PlainWrite.h"
#include "Platform/FileIo.h"
#include "Platform/Wait.h"
#include "support/ScriptedPresenter.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kGroups = 100;
constexpr DWORD kTue = 20261215;
constexpr std::uint32_t kWaitCapMs = 60'000;
// Where a 6112 body holds its group id (little-endian), and where the bare round trips' ids start.
constexpr std::size_t kGroupIdOffset = 12;
constexpr std::uint32_t kBareGroupIds = 1'000'000;
namespace head = policy_group_field;

// Keeps the body of the dialog's last 6112, for the bare round trips.
class CRecordingManager final : public CPolicyChannelManager {
public:
    using CPolicyChannelManager::CPolicyChannelManager;
    BOOL SendRequest(unsigned* slot, int code, const void* body, unsigned length, HWND reply, int timeout) override
    {
        if (code == policy_request::kAddGroup)
            addGroup.assign(static_cast<const BYTE*>(body), static_cast<const BYTE*>(body) + length);
        return CPolicyChannelManager::SendRequest(slot, code, body, length, reply, timeout);
    }
    std::vector<BYTE> addGroup;
};

// The peer, a logged-in channel and the conditional-order parts the dialog works with, on
// Tuesday 15 December 2026 at 10:00 (the rig's fake clock stands still: no wait can time out).
struct SOneKeyRig {
    SOneKeyRig()
        : rig{[] {
              peers::trading::STradingServerPeerOptions options;
              options.fixtures = kyvern_test::RigFixtures();
              // The rig's stock book holds groups whose ids a fresh store hands out again; the
              // server would refuse those as already there.
              options.fixtures.policyBook.clear();
              return options;
          }()}
    {
        if (rig.ConnectAndLogin() != 1)
            return;
        manager = std::make_unique<CRecordingManager>(*rig.helper);
        SetPentrixManager(manager.get());
        if (!clock.SetServerTime(kTue, 100000))
            return;
        calendar.UpdateTradeDate();
        lookups.preCloses = {{"600000", 10.0f}};
        settings.LoadForAccount(AccountFolderScope::kFund);
        parent.CreateWidgetWindow(nullptr);
        // The run goes on only while its progress window shows, which needs a shown owner.
        parent.GetWidget()->show();
        ok = true;
    }
    ~SOneKeyRig() { SetPentrixManager(nullptr); }

    // A fresh store holding kGroups prepared groups, all to be submitted.
    std::unique_ptr<CPolicyGroupManager> PreparedStore()
    {
        auto store = std::make_unique<CPolicyGroupManager>(settings);
        store->SetDataManager(&calendar, &clock);
        store->SetView([] { return std::optional<SManagerFilter>(SManagerFilter{}); });
        (void)store->LoadForAccount(AccountFolderScope::kFund);
        // The groups are written once, when they are all in.
        const CPolicyGroupManager::CHeldSaves held(*store);
        std::string error;
        for (int no = 1; no <= kGroups; ++no) {
            SPolicyGroup group = ShanghaiGroup(nextGroupId++, kTue, 100);
            group.Set(head::kGroupNo, no);
            group.Set(head::kOccupiedFunds, 1000.0);
            group.Set(head::kTimeBegin, DWORD{93000});
            group.Set(head::kTimeEnd, DWORD{150000});
            STradeSignalItem& item = *group.Item(0);
            item.Set(signal_item_field::kTimeBegin, DWORD{93000});
            item.Set(signal_item_field::kTimeEnd, DWORD{150000});
            item.SetText(signal_item_field::kSecuid, "A100200300");
            if (!store->AddPolicyGroup(group, error))
                return nullptr;
        }
        return store;
    }

    // What the dialog works with, over store.
    SOneKeyParts Parts(CPolicyGroupManager& store)
    {
        return SOneKeyParts{&store, &lookups, &calendar, &settings, &host, manager.get(), {}};
    }

    // Ids go on from one run to the next: the server keeps the groups of every run.
    std::int32_t nextGroupId = 1;
    // The group file the last submit run saved, and where its baseline writes the same bytes.
    std::string savedFile;
    std::string baselineFile;
    AccountFolderScope folders;
    kyvern_test::CKyvernChannelRig rig;
    std::unique_ptr<CRecordingManager> manager;
    ScriptedPresenter presenter;
    CPolicyClock clock;
    CTradeCalendar calendar{clock};
    CRichesManagerSetting settings;
    CalendarLookups lookups{calendar};
    FakeManagerHost host;
    CWidgetWnd parent;
    bool ok = false;
};

std::unique_ptr<SOneKeyRig> g_rig;

SOneKeyRig& Rig()
{
    if (!g_rig)
        g_rig = std::make_unique<SOneKeyRig>();
    return *g_rig;
}

// A fresh store of the prepared groups; none, and the run told why, when they could not be made.
std::unique_ptr<CPolicyGroupManager> PreparedStoreOrStop(SOneKeyRig& r, benchmark::State& state)
{
    std::unique_ptr<CPolicyGroupManager> store = r.PreparedStore();
    if (!store)
        state.SkipWithError("the groups could not be prepared");
    return store;
}

// Removes the group file the store saved its groups to, so that the next iteration's store starts
// from its own groups alone, as the first did: it would read these, list them beside its own when
// they were not submitted, and save them with its own (a file growing by 100 groups an iteration).
void ForgetSavedGroups(const CPolicyGroupManager& store)
{
    std::error_code ignored;
    std::filesystem::remove(GroupFilePath(store.AccountFolder(), kTue), ignored);
}

// Runs the event loop until the window is on screen and everything it was asked to paint is
// painted, as a user's session does before the user can click in it.
bool ShownAndPainted(QWidget& widget)
{
    const bool exposed = plat::PumpUntil(
                             [&] {
                                 const QWindow* window = widget.window()->windowHandle();
                                 return window != nullptr && window->isExposed();
                             },
                             kWaitCapMs) == plat::WaitOutcome::Done;
    QCoreApplication::processEvents();
    return exposed;
}

void BM_OneKeySubmit(benchmark::State& state)
{
    SOneKeyRig& r = Rig();
    if (!r.ok) {
        state.SkipWithError("the login failed");
        return;
    }
    std::size_t completed = 0;
    std::string why;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CPolicyGroupManager> store = PreparedStoreOrStop(r, state);
        if (!store)
            break;
        COneKeyCommitDlg dialog(0, &r.parent, r.Parts(*store));
        const bool created = dialog.Create();
        const std::vector<SPolicyGroup*> listed = dialog.Listed();
        dialog.ClickCheckBox(0);
        auto* confirm = qobject_cast<QPushButton*>(dialog.GetDlgItem(IDOK));
        if (!created || confirm == nullptr || !confirm->isEnabled()) {
            state.SkipWithError(created ? "nothing to confirm" : "the dialog was not made");
            break;
        }
        // The investor clicks a dialog that is on screen: it has shown its list, ticked, first.
        if (!ShownAndPainted(*dialog.GetWidget())) {
            state.SkipWithError("the dialog did not come on screen");
            break;
        }
        state.ResumeTiming();
        confirm->click();
        state.PauseTiming();
        completed = 0;
        std::string first;
        for (const SPolicyGroup* group : listed) {
            const std::string result = dialog.ResultText(*group);
            completed += result == "条件单提交完成" ? 1 : 0;
            if (first.empty() && result != "条件单提交完成")
                first = result.empty() ? "(no result)" : result;
        }
        dialog.DestroyWindow();
        const std::string saved = GroupFilePath(store->AccountFolder(), kTue);
        if (!plat::ReadWholeFile(saved, r.savedFile))
            r.savedFile.clear();
        r.baselineFile = saved + ".baseline";
        ForgetSavedGroups(*store);
        state.ResumeTiming();
        if (completed != static_cast<std::size_t>(kGroups)) {
            why = "not every group was submitted: " + std::to_string(completed) + " of " +
                  std::to_string(listed.size()) + ", first other result " + first;
            state.SkipWithError(why.c_str());
            break;
        }
    }
    state.counters["groups"] = kGroups;
    state.SetItemsProcessed(state.iterations() * kGroups);
}
BENCHMARK(BM_OneKeySubmit)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The dialog opened over the store of 100 prepared groups until it is on screen with its list
// painted: what the investor waits for before the click the submit is timed from.
void BM_OneKeyDialogShown(benchmark::State& state)
{
    SOneKeyRig& r = Rig();
    if (!r.ok) {
        state.SkipWithError("the login failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CPolicyGroupManager> store = PreparedStoreOrStop(r, state);
        if (!store)
            break;
        state.ResumeTiming();
        std::optional<COneKeyCommitDlg> dialog;
        dialog.emplace(0, &r.parent, r.Parts(*store));
        const bool shown = dialog->Create() && ShownAndPainted(*dialog->GetWidget());
        state.PauseTiming();
        const std::size_t listed = dialog->Listed().size();
        dialog->DestroyWindow();
        dialog.reset();
        ForgetSavedGroups(*store);
        state.ResumeTiming();
        if (!shown || listed != static_cast<std::size_t>(kGroups)) {
            state.SkipWithError(shown ? "the dialog did not list every group" : "the dialog did not come on screen");
            break;
        }
    }
    state.counters["groups"] = kGroups;
}
BENCHMARK(BM_OneKeyDialogShown)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The dialog's own 6112 sent again, under a new group id (so that the server adds a group as it
// did for the dialog rather than refusing a copy), and waited for; false when it was not answered.
bool BareRoundTrip(SOneKeyRig& r, CCountingWindow& window, std::vector<BYTE>& body, std::uint32_t groupId)
{
    for (std::size_t i = 0; i < 4; ++i)
        body[kGroupIdOffset + i] = static_cast<BYTE>(groupId >> (8 * i));
    const std::size_t start = window.answers + window.failures;
    unsigned id = 0;
    r.rig.helper->SendRequest(&id, policy_request::kAddGroup, body.data(), static_cast<unsigned>(body.size()),
                              window.GetSafeHwnd(), 30);
    return plat::PumpUntil([&] { return window.answers + window.failures > start; }, kWaitCapMs) ==
               plat::WaitOutcome::Done &&
           window.failures == 0;
}

// The dialog's own 6112 sent again and again, each waited for before the next: a bare round trip.
void BM_Bare6112RoundTrip(benchmark::State& state)
{
    SOneKeyRig& r = Rig();
    if (!r.ok || r.manager->addGroup.empty()) {
        state.SkipWithError("no 6112 recorded (run with the one-key submit)");
        return;
    }
    CCountingWindow window;
    std::vector<BYTE> body = r.manager->addGroup;
    std::uint32_t groupId = kBareGroupIds;
    for (auto _ : state)
        if (!BareRoundTrip(r, window, body, ++groupId)) {
            state.SkipWithError("a round trip was not answered");
            break;
        }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Bare6112RoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The submit's baseline with the same duty: a run of 100 bare round trips, then the one save the
// run must make, as the same bytes (the group file the last submit run saved) written beside a
// scratch file in the same folder with plain system calls, flushed and renamed over it.
void BM_BareRunAndSave(benchmark::State& state)
{
    SOneKeyRig& r = Rig();
    if (!r.ok || r.manager->addGroup.empty() || r.savedFile.empty()) {
        state.SkipWithError("no 6112 or saved file recorded (run with the one-key submit)");
        return;
    }
    CCountingWindow window;
    std::vector<BYTE> body = r.manager->addGroup;
    std::uint32_t groupId = kBareGroupIds + 1'000'000;
    for (auto _ : state) {
        bool answered = true;
        for (int group = 0; group < kGroups && answered; ++group)
            answered = BareRoundTrip(r, window, body, ++groupId);
        if (!answered || !ReplaceScratchFileSafely(r.baselineFile, r.savedFile)) {
            state.SkipWithError(answered ? "the save's baseline could not write" : "a round trip was not answered");
            break;
        }
    }
    std::error_code ignored;
    std::filesystem::remove(r.baselineFile, ignored);
    state.counters["groups"] = kGroups;
    state.counters["file_KiB"] = static_cast<double>(r.savedFile.size()) / 1024.0;
}
BENCHMARK(BM_BareRunAndSave)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CBaselineReporter reporter("BM_OneKeySubmit/iterations:5/real_time", "BM_Bare6112RoundTrip/real_time",
                               [](double submit, double bare, const char*) {
                                   const double perGroup = submit * 1000.0 / kGroups;
                                   std::printf("one-key submit of %d groups: %.2f ms, %.1f us per group; bare 6112 "
                                               "round trip %.1f us (%.2f x, at most 2 required)\n",
                                               kGroups, submit, perGroup, bare, bare > 0 ? perGroup / bare : 0.0);
                               });
    reporter.AlsoCompare("BM_OneKeySubmit/iterations:5/real_time", "BM_BareRunAndSave/iterations:5/real_time",
                         [](double submit, double bare, const char*) {
                             std::printf("one-key submit of %d groups: %.2f ms; %d bare round trips and the run's one "
                                         "save as a plain flushed replace %.2f ms (%.2f x)\n",
                                         kGroups, submit, kGroups, bare, bare > 0 ? submit / bare : 0.0);
                         });
    reporter.AlsoCompare("BM_OneKeyDialogShown/iterations:20/real_time", "BM_Bare6112RoundTrip/real_time",
                         [](double opened, double bare, const char*) {
                             std::printf("the dialog of %d groups opened until shown and painted: %.2f ms (%.0f bare "
                                         "round trips)\n",
                                         kGroups, opened, bare > 0 ? opened * 1000.0 / bare : 0.0);
                         });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_rig.reset();
    return 0;
}
