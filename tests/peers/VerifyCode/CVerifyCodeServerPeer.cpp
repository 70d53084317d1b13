/*
 * Answers verification-code connections with whatever the test last set, and builds the bytes of
 * such answers. A test joins Record and Answer into a reply and hands it to SetMode; Serve then
 * reads one request per connection, records it and acts on the mode. The mutex guards the mode,
 * answer and request list, which the test and Serve share.
 */
#include "peers/VerifyCode/CVerifyCodeServerPeer.h"

namespace peers {

namespace {

void Put(Bytes& out, std::size_t at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

CVerifyCodeServerPeer::CVerifyCodeServerPeer()
{
    StartServing();
}

CVerifyCodeServerPeer::~CVerifyCodeServerPeer()
{
    // Serving stops here, while the mutex and vectors that Serve uses still exist.
    StopServing();
}

void CVerifyCodeServerPeer::SetMode(Mode mode, Bytes answer)
{
    std::lock_guard lock(m_mutex);
    m_mode = mode;
    m_answer = std::move(answer);
}

std::vector<Bytes> CVerifyCodeServerPeer::Requests()
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

Bytes CVerifyCodeServerPeer::Head(std::uint16_t function, std::uint32_t length)
{
    Bytes head(6);
    Put(head, 0, function, 2);
    Put(head, 2, length, 4);
    return head;
}

Bytes CVerifyCodeServerPeer::Answer(const Bytes& body, std::uint16_t function)
{
    Bytes answer = Head(function, static_cast<std::uint32_t>(body.size()));
    answer.insert(answer.end(), body.begin(), body.end());
    return answer;
}

Bytes CVerifyCodeServerPeer::Record(const std::string& id, std::uint32_t refetchMs, const Bytes& image)
{
    // The 34 bytes start as zero, so a short id is zero-padded; past 20 characters it is cut. The
    // image follows from byte 34.
    Bytes record(34);
    for (std::size_t i = 0; i < id.size() && i < 20; ++i)
        record[i] = static_cast<std::uint8_t>(id[i]);
    Put(record, 25, refetchMs, 4);
    Put(record, 30, static_cast<std::uint32_t>(image.size()), 4);
    record.insert(record.end(), image.begin(), image.end());
    return record;
}

void CVerifyCodeServerPeer::Serve(int fd, int)
{
    Bytes request(kRequestSize);
    // A request that ends early is neither recorded nor answered.
    if (!ReadExact(fd, request.data(), request.size()))
        return;
    Mode mode;
    Bytes answer;
    {
        // Mode and answer are copied under the lock, so a slow write never holds up SetMode or
        // Requests.
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        mode = m_mode;
        answer = m_answer;
    }
    switch (mode) {
    case Mode::Answer: (void)WriteAll(fd, answer); break;
    case Mode::AnswerSlowly: (void)WriteSlowly(fd, answer); break;
    case Mode::Close: return;
    case Mode::Stall: break;
    }
    // The connection stays open until the client closes it or the peer stops (which shuts the
    // connection): the client is the one that ends a complete exchange.
    (void)Readable(fd, kPeerWaitMs);
}

}  // namespace peers
