// The secure channel's round trip: a small text request (2015) through the helper, its worker
// and the loopback trading-server peer, back to the requesting window as an event, beside a
// raw TCP ping-pong of the same packet sizes on loopback, measured in the same run. Also
// 1,000 requests in flight at once, and what a pending request costs in memory.
#include "BaselineReporter.h"
#include "Channel/Kyvern/Crypto/Sm4Cipher.h"
#include "Channel/Kyvern/Helper/CKyvernHelper.h"
#include "Channel/Kyvern/Helper/CKyvernLibrary.h"
#include "ChannelBenchPeer.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SBizRequestHead.h"
#include "CountingWindow.h"
#include "Platform/CWnd.h"
#include "Platform/Wait.h"
#include "peers/TradingServer/CTradingServerPeer.h"

#include <QCoreApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <thread>

namespace {

using namespace channel_bench;

constexpr int kInFlight = 1'000;
// A cap on each benchmark's waits, so that a broken channel ends the run instead of hanging it.
constexpr std::uint32_t kWaitCapMs = 120'000;

// Sizes on the wire: header plus the enciphered (padded) body.
std::size_t RequestPacketBytes()
{
    return 32 + Sm4PaddedLength(MakeTextRequestBuffer(kRequestText).size());
}

std::size_t AnswerPacketBytes()
{
    return 32 + Sm4PaddedLength(20 + std::strlen(kAnswerText) + 1);
}

// A logged-in channel to a peer on loopback.
class CChannel {
public:
    CChannel()
    {
        m_peer = std::make_unique<peers::trading::CTradingServerPeer>(PeerOptions());
        std::string error;
        if (!m_peer->Start(error))
            std::fprintf(stderr, "peer: %s\n", error.c_str());
        m_library = std::make_shared<CKyvernLibrary>(kModulus, kIv, 3, KyvernTerminalInfo{}, nullptr);
        helper = MakeLoggedInHelper();
        m_watchdog.setSingleShot(true);
        QObject::connect(&m_watchdog, &QTimer::timeout, [this] { m_expired = true; });
        m_watchdog.start(static_cast<int>(kWaitCapMs));
    }

    ~CChannel()
    {
        helper->Release();
        m_peer->Stop();
    }

    CKyvernHelper* MakeLoggedInHelper()
    {
        auto* h = new CKyvernHelper(m_library);
        (void)h->Init();
        h->SetServer("127.0.0.1", m_peer->Port(), nullptr);
        const BYTE digest[16] = {};
        h->SetLoginInfo("Z", "1", kAccount, kPassword, 0, "", "", digest, window.GetSafeHwnd());
        char* records = nullptr;
        int count = 0;
        if (h->Connect() != 1 || h->Login(&records, &count) != 1)
            std::fprintf(stderr, "the channel did not log in\n");
        h->FreeBuffer(records);
        return h;
    }

    // Waits without a deadline of its own (a deadline timer per wait would be measured too);
    // one watchdog for the whole benchmark ends a wait on a broken channel.
    bool WaitForAnswers(std::size_t total)
    {
        (void)plat::PumpUntil([&] { return m_expired || window.answers + window.failures >= total; },
                              plat::kWaitForever);
        return window.answers + window.failures >= total;
    }

    [[nodiscard]] peers::trading::CTradingServerPeer& Peer() { return *m_peer; }

    CCountingWindow window;
    CKyvernHelper* helper = nullptr;

private:
    std::unique_ptr<peers::trading::CTradingServerPeer> m_peer;
    std::shared_ptr<CKyvernLibrary> m_library;
    QTimer m_watchdog;
    bool m_expired = false;
};

void BM_ChannelRoundTrip(benchmark::State& state)
{
    CChannel channel;
    const std::vector<BYTE> body = MakeTextRequestBuffer(kRequestText);
    const HWND window = channel.window.GetSafeHwnd();
    for (auto _ : state) {
        unsigned id = 0;
        const std::size_t before = channel.window.answers;
        channel.helper->SendRequest(&id, 2015, body.data(), static_cast<unsigned>(body.size()), window, 30);
        if (!channel.WaitForAnswers(before + channel.window.failures + 1)) {
            state.SkipWithError("no answer");
            break;
        }
    }
    if (channel.window.failures != 0)
        state.SkipWithError("a request failed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChannelRoundTrip)->UseRealTime();

// The baseline: one thread writes the request's bytes, another reads them and writes the
// answer's bytes back, over loopback TCP without delay.
void BM_RawTcpPingPong(benchmark::State& state)
{
    const std::size_t requestBytes = RequestPacketBytes();
    const std::size_t answerBytes = AnswerPacketBytes();
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 1);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
    const int server = ::accept(listener, nullptr, nullptr);
    const int on = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto readExact = [](int fd, std::vector<char>& buffer, std::size_t n) {
        std::size_t done = 0;
        while (done < n) {
            const ssize_t got = ::recv(fd, buffer.data() + done, n - done, 0);
            if (got <= 0)
                return false;
            done += static_cast<std::size_t>(got);
        }
        return true;
    };
    std::thread echo([&] {
        std::vector<char> in(requestBytes);
        const std::vector<char> out(answerBytes, 'a');
        while (readExact(server, in, requestBytes))
            ::send(server, out.data(), out.size(), MSG_NOSIGNAL);
    });
    const std::vector<char> request(requestBytes, 'r');
    std::vector<char> answer(answerBytes);
    for (auto _ : state) {
        ::send(client, request.data(), request.size(), MSG_NOSIGNAL);
        if (!readExact(client, answer, answerBytes)) {
            state.SkipWithError("ping-pong broke");
            break;
        }
    }
    ::shutdown(client, SHUT_RDWR);
    echo.join();
    ::close(client);
    ::close(server);
    ::close(listener);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawTcpPingPong)->UseRealTime();

void BM_ThousandRequestsInFlight(benchmark::State& state)
{
    CChannel channel;
    const std::vector<BYTE> body = MakeTextRequestBuffer(kRequestText);
    const HWND window = channel.window.GetSafeHwnd();
    for (auto _ : state) {
        const std::size_t before = channel.window.answers + channel.window.failures;
        for (int i = 0; i < kInFlight; ++i) {
            unsigned id = 0;
            channel.helper->SendRequest(&id, 2015, body.data(), static_cast<unsigned>(body.size()), window, 60);
        }
        if (!channel.WaitForAnswers(before + kInFlight)) {
            state.SkipWithError("not every request was answered");
            break;
        }
    }
    if (channel.window.failures != 0)
        state.SkipWithError("a request failed");
    state.counters["answered"] = static_cast<double>(channel.window.answers);
    state.SetItemsProcessed(state.iterations() * kInFlight);
}
BENCHMARK(BM_ThousandRequestsInFlight)->UseRealTime()->Unit(benchmark::kMillisecond);

// What the helper and its worker keep per request while it waits for its answer: the server
// takes the requests and never answers, so only the client's bookkeeping stays.
void BM_PendingRequestMemory(benchmark::State& state)
{
    CChannel channel;
    channel.Peer().SetFault(peers::trading::PeerStage::Answers, peers::trading::PeerFault::Stall);
    const std::vector<BYTE> body = MakeTextRequestBuffer(kRequestText);
    const HWND window = channel.window.GetSafeHwnd();
    double perRequest = 0;
    for (auto _ : state) {
        CKyvernHelper* helper = channel.MakeLoggedInHelper();
        const std::size_t seen = channel.Peer().PacketsReceived();
        const std::size_t before = mallinfo2().uordblks;
        for (int i = 0; i < kInFlight; ++i) {
            unsigned id = 0;
            helper->SendRequest(&id, 2015, body.data(), static_cast<unsigned>(body.size()), window, 600);
        }
        // Once the server has every request, every command has been processed and freed.
        if (!channel.Peer().WaitFor([&] { return channel.Peer().PacketsReceived() >= seen + kInFlight; }))
            state.SkipWithError("the requests did not all go out");
        const std::size_t after = mallinfo2().uordblks;
        perRequest = (static_cast<double>(after) - static_cast<double>(before)) / kInFlight;
        if (helper->PendingRequestCount() != static_cast<std::size_t>(kInFlight))
            state.SkipWithError("requests left the pending set");
        helper->Release();
    }
    state.counters["bytesPerPendingRequest"] = perRequest;
}
BENCHMARK(BM_PendingRequestMemory)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The ratio the channel must keep to the raw ping-pong.
    CBaselineReporter reporter("BM_ChannelRoundTrip/real_time", "BM_RawTcpPingPong/real_time",
                               [](double channel, double raw, const char* suffix) {
                                   std::printf("channel round trip / raw TCP ping-pong%s: %.2f (at most 3.00 "
                                               "required)\n",
                                               suffix, channel / raw);
                               });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
