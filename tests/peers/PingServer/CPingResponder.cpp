/*
 * Reads fixed-size pings, records each one and then answers, holds or ignores it by the mode.
 * Serve records and answers under m_mutex, which Release also takes to send what is held. After a
 * release, Hold mode answers like Answer mode, while Silent stays silent.
 */
#include "peers/PingServer/CPingResponder.h"

#include <sys/socket.h>

#include <chrono>
#include <thread>

namespace peers {

namespace {

// Two ticks of the real clock's milliseconds, so the answer always lands in a later one.
constexpr std::chrono::milliseconds kLateAnswer{2};

}  // namespace

std::vector<Bytes> CPingResponder::Pings()
{
    std::lock_guard lock(m_mutex);
    return m_pings;
}

bool CPingResponder::WaitForPings(std::size_t count, int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_pings.size() >= count; });
}

void CPingResponder::Release()
{
    std::lock_guard lock(m_mutex);
    // Set under the lock that also empties m_held: a ping is either in the list by now or will see
    // the flag, so none stays held.
    m_released = true;
    for (const auto& [fd, answer] : m_held)
        (void)WriteAll(fd, answer);
    m_held.clear();
}

Bytes CPingResponder::AnswerFor(const Bytes& ping)
{
    Bytes answer(32 + kAnswerBodySize, 0);
    // 601 is 0x0259, sent as 59 02.
    answer[0] = 601 & 0xFF;
    answer[1] = 601 >> 8;
    answer[2] = kAnswerBodySize;
    for (int i = 0; i < 4; ++i)
        answer[6 + i] = ping[6 + i];
    return answer;
}

void CPingResponder::Serve(int fd, int)
{
    for (;;) {
        Bytes ping(kPingSize);
        if (!ReadExact(fd, ping.data(), ping.size()))
            break;
        // Sleeps before taking the lock, so other callers are not held up.
        if (m_mode == Mode::AnswerLate)
            std::this_thread::sleep_for(kLateAnswer);
        std::lock_guard lock(m_mutex);
        m_pings.push_back(ping);
        m_changed.notify_all();
        if (m_mode == Mode::Silent)
            continue;
        // Answers go out under the lock, so that a release never interleaves with one.
        if (m_mode == Mode::Answer || m_mode == Mode::AnswerLate || m_released)
            (void)WriteAll(fd, AnswerFor(ping));
        else
            m_held.emplace_back(fd, AnswerFor(ping));
    }
    std::lock_guard lock(m_mutex);
    // The system may give this descriptor number to a later connection, which must not receive
    // these answers.
    std::erase_if(m_held, [fd](const auto& held) { return held.first == fd; });
    ::shutdown(fd, SHUT_RDWR);
}

}  // namespace peers
