// The limit buy view against the trading-server peer on loopback, as the investor uses it: a
// code typed into a made and shown view until the view is filled (the security's name, the
// price from the first quote, the maximum quantity asked again at that price: four round trips,
// 410203, 502 and 410410 twice), beside the same four requests with the same order between
// them as bare round trips through a logged-in channel in the same run. The difference is what
// the view, its request part, the price panel and the manager add per code.
#include "BaselineReporter.h"
#include "Business/Pentrix/OrderEntry/CViewLimitedBuy.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "CentralBenchRig.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Interfaces/RequestKinds.h"
#include "Common/Records/SBizRequestHead.h"
#include "Common/ReqData/SQuoteRequestBody.h"
#include "Platform/Wait.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kRoundTripsPerCode = 4;
// A cap on each wait, so that a broken channel ends the run instead of hanging it.
constexpr int kWaitCapMs = 60'000;

struct SCode {
    const char* code;
    const char* price;  // the best ask of the peer's quote
    std::uint32_t quoteTag;
};
// Two securities of the demo fixtures, typed in turn so that every code is a change.
constexpr std::array kCodes{SCode{"600000", "10.53", kQuoteTagShanghai}, SCode{"000001", "11.21", kQuoteTagShenzhen}};

std::unique_ptr<CEnvironment> g_environment;

CEnvironment& Environment()
{
    if (!g_environment)
        g_environment = std::make_unique<CEnvironment>([](peers::trading::STradingServerPeerOptions&) {});
    return *g_environment;
}

// A flag the event loop sets after a time, so that a broken channel ends a wait instead of
// hanging the run.
class CWaitCap {
public:
    CWaitCap()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { expired = true; });
    }
    void Start(int ms) { m_timer.start(ms); }

    bool expired = false;

private:
    QTimer m_timer;
};

void BM_CodeToFilledView(benchmark::State& state)
{
    CEnvironment& env = Environment();
    if (!env.ok) {
        state.SkipWithError("no peer");
        return;
    }
    auto* object = new CCorvanaObject(env.settings);
    const bool initialised = object->Initialize(&env.host) != FALSE;
    object->OnHostEvent(HostEventMainFrameCreated);
    if (!initialised || env.LogIn(*object, object->TradeViewWindow(), true) == nullptr) {
        env.host.DestroyViews();
        object->Uninitialize();
        state.SkipWithError("the login failed");
        return;
    }
    SetPentrixManager(object->Manager());
    CWidgetWnd parent;
    (void)parent.CreateWidgetWindow(nullptr);
    parent.GetWidget()->resize(1100, 480);
    parent.GetWidget()->show();
    auto* view = new CViewLimitedBuy;
    const bool made = view->CreateUnder(&parent) != FALSE;
    view->MoveWindow(0, 0, 1100, 480);
    view->ShowWindow(SW_SHOW);
    // The quote's refresh every 3 s is no part of a code's fill.
    (void)view->KillTimer(CViewLimitedBuy::kQuoteTimerId);
    auto* code = qobject_cast<QLineEdit*>(view->GetDlgItem(CViewLimitedBuy::kCode));
    peers::trading::CTradingServerPeer& peer = *env.peer;
    CWaitCap cap;
    // The refresh of the made view (funds, holdings, watched list) goes out first.
    const std::size_t refresh = peer.PacketsReceived() + 3;
    (void)plat::PumpUntil([&] { return peer.PacketsReceived() >= refresh; }, 5'000);
    std::size_t index = 0;
    for (auto _ : state) {
        if (!made)
            break;
        const SCode& next = kCodes[index++ % kCodes.size()];
        // Filled once the fourth request is out (it goes when the quote has filled the price) and
        // the view shows the price and the maximum. Answers come in order, so the answer to the
        // fourth is handled before the next code's first: each code's time holds one such tail.
        const std::size_t target = peer.PacketsReceived() + kRoundTripsPerCode;
        cap.Start(kWaitCapMs);
        code->setText(next.code);
        (void)plat::PumpUntil(
            [&] {
                return cap.expired || (peer.PacketsReceived() >= target &&
                                       view->GetDlgItemText(CViewLimitedBuy::kPrice) == next.price &&
                                       !view->GetDlgItemText(CViewLimitedBuy::kMaximum).empty());
            },
            plat::kWaitForever);
        if (cap.expired) {
            state.SkipWithError("the view was not filled");
            break;
        }
    }
    if (!made)
        state.SkipWithError("the view could not be made");
    view->Close();
    parent.DestroyWindow();
    SetPentrixManager(nullptr);
    env.host.DestroyViews();
    object->Uninitialize();
    state.counters["roundTrips"] = kRoundTripsPerCode;
}
BENCHMARK(BM_CodeToFilledView)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The baseline: the same four requests with the same order between them (the security first,
// then the quote and the maximum together, the maximum again once the quote is in), through a
// logged-in channel; nothing is parsed or shown.
void BM_BareRoundTrips(benchmark::State& state)
{
    const std::unique_ptr<CBareChannel> bare = BareChannelOrSkip(state, Environment());
    if (!bare)
        return;
    IKyvernHelper* channel = bare->channel;
    CCountingWindow& window = bare->window;
    struct SRequests {
        std::vector<BYTE> security;
        QuoteRequestBytes quote;
        std::vector<BYTE> maximum;
    };
    std::vector<SRequests> requests;
    for (const SCode& c : kCodes)
        requests.push_back(
            {MakeTextRequestBuffer(
                 std::string("FUN=410203&TBL_IN=market,stklevel,stkcode,poststr,rowcount,stktype;,,") + c.code +
                 ",,100,;"),
             WriteQuoteRequestBody({c.quoteTag, c.code}),
             MakeTextRequestBuffer(std::string("FUN=410410&TBL_IN=market,secuid,fundid,stkcode,bsflag,bankcode,price;1,"
                                               "A100200300,100200300,") +
                                   c.code + ",B,," + c.price + ";")});
    CWaitCap cap;
    const HWND to = window.GetSafeHwnd();
    auto await = [&](std::size_t total) {
        (void)plat::PumpUntil([&] { return cap.expired || window.answers + window.failures >= total; },
                              plat::kWaitForever);
    };
    std::size_t index = 0;
    for (auto _ : state) {
        const SRequests& r = requests[index++ % requests.size()];
        cap.Start(kWaitCapMs);
        unsigned id = 0;
        const std::size_t start = window.answers + window.failures;
        channel->SendRequest(&id, RequestKindTextTable, r.security.data(), static_cast<unsigned>(r.security.size()), to,
                             30);
        await(start + 1);
        channel->SendRequest(&id, RequestKindQuote, r.quote.data(), static_cast<unsigned>(r.quote.size()), to, 30);
        channel->SendRequest(&id, RequestKindTextTable, r.maximum.data(), static_cast<unsigned>(r.maximum.size()), to,
                             30);
        await(start + 2);
        channel->SendRequest(&id, RequestKindTextTable, r.maximum.data(), static_cast<unsigned>(r.maximum.size()), to,
                             30);
        await(start + kRoundTripsPerCode);
        if (cap.expired || window.failures != 0) {
            state.SkipWithError("not every request was answered");
            break;
        }
    }
    state.counters["roundTrips"] = kRoundTripsPerCode;
}
BENCHMARK(BM_BareRoundTrips)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    // The view and the panel are widgets; nothing is shown.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CBaselineReporter reporter("BM_CodeToFilledView/min_time:2.000/real_time",
                               "BM_BareRoundTrips/min_time:2.000/real_time", [](double view, double bare, const char*) {
                                   std::printf(
                                       "code to filled view %.1f us, bare round trips %.1f us: our code %.1f us "
                                       "per code, %.0f%% of it\n",
                                       view, bare, view - bare, view > 0 ? 100.0 * (view - bare) / view : 0.0);
                               });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_environment.reset();
    return 0;
}
