#pragma once

// A stand-in for the verification-code server: each connection reads the client's 35-byte
// request and then does what the test set (answer with given bytes, answer one byte at a time,
// close at once, or never answer). The requests it read are kept for the test to compare.
#include "peers/Proxies/CPeerServer.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace peers {

class CVerifyCodeServerPeer final : public CPeerServer {
public:
    enum class Mode {
        Answer,        // the answer bytes at once
        AnswerSlowly,  // the answer bytes one at a time
        Close,         // close once the request is in
        Stall,         // keep the connection open and say nothing
    };
    static constexpr std::size_t kRequestSize = 35;

    CVerifyCodeServerPeer();
    ~CVerifyCodeServerPeer() override;

    void SetMode(Mode mode, Bytes answer = {});
    [[nodiscard]] std::vector<Bytes> Requests();

    // An answer: the 6-byte head {u16 function, u32 length} and the body.
    [[nodiscard]] static Bytes Answer(const Bytes& body, std::uint16_t function = 100);
    [[nodiscard]] static Bytes Head(std::uint16_t function, std::uint32_t length);
    // A record: id text, refetch interval, and an image of the given bytes (length at 30).
    [[nodiscard]] static Bytes Record(const std::string& id, std::uint32_t refetchMs, const Bytes& image);

protected:
    void Serve(int fd, int connectionIndex) override;

private:
    std::mutex m_mutex;
    Mode m_mode = Mode::Answer;
    Bytes m_answer;
    std::vector<Bytes> m_requests;
};

}  // namespace peers
