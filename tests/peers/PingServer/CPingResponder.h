#pragma once

// A trading server as the speed test sees it: reads 48-byte pings and answers each with a
// 32-byte header (u16 601 at 0, u32 body length at 2, the ping's u32 sequence at 6) and an
// 8-byte body. Answers at once, a little later (a round trip the real clock's milliseconds
// can measure, since an answer within the tick of its ping measures nothing), holds them until
// the test releases them, or stays silent.
#include "peers/Proxies/CPeerServer.h"

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace peers {

class CPingResponder final : public CPeerServer {
public:
    enum class Mode { Answer, AnswerLate, Hold, Silent };

    static constexpr std::size_t kPingSize = 48;
    static constexpr std::size_t kAnswerBodySize = 8;

    explicit CPingResponder(Mode mode) : m_mode(mode) { StartServing(); }
    ~CPingResponder() override { StopServing(); }

    // Every ping read so far, as it came.
    [[nodiscard]] std::vector<Bytes> Pings();
    // True once count pings have come (false when the wait ran out).
    [[nodiscard]] bool WaitForPings(std::size_t count, int timeoutMs = kPeerWaitMs);
    // Sends the held answers, and answers every later ping at once.
    void Release();

    [[nodiscard]] static Bytes AnswerFor(const Bytes& ping);

protected:
    void Serve(int fd, int connectionIndex) override;

private:
    Mode m_mode;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Bytes> m_pings;                 // guarded by m_mutex
    std::vector<std::pair<int, Bytes>> m_held;  // guarded by m_mutex
    bool m_released = false;                    // guarded by m_mutex
};

}  // namespace peers
