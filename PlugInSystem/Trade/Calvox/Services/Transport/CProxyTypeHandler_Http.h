#pragma once

// HTTP CONNECT, with Basic or NTLM proxy authentication when the proxy asks for it (407),
// and the switch to the relay's port 443 when the proxy refuses the configured port (502).
#include "Services/Transport/CProxyTypeHandlerBase.h"

#include <cstdint>
#include <string>
#include <string_view>

class CTSProxySocket::CProxyTypeHandler_Http final : public CTSProxySocket::CProxyTypeHandlerBase {
public:
    // A proxy whose header runs on past this many bytes is not answering CONNECT.
    static constexpr std::size_t kMaxResponseHeader = 64 * 1024;

    enum State : int {
        kStateIdle = 0,
        kStateSent = 1,
        kStateBasicPending = 2,
        kStateNtlmPending = 3,
        kStateBasicSent = 4,
        kStateNtlmNegotiateSent = 5,
        kStateNtlmAuthenticateSent = 6,
    };

    explicit CProxyTypeHandler_Http(CTSProxySocket& owner) : CProxyTypeHandlerBase(owner) {}

    void Start() override;
    void OnReceive(int error) override;
    void Reset() override;

private:
    [[nodiscard]] bool ReadHeader();
    [[nodiscard]] bool SkipBody();
    [[nodiscard]] bool SkipChunkedBody();
    [[nodiscard]] bool ReceiveThrough(std::string& text, std::string_view end, std::size_t limit);
    void ReceiveStopped(int received);
    void Examine();
    void Retry(bool newConnection);
    void SendNtlmAuthenticate(const std::string& challenge);
    // The failures that show the proxy's answer to the user.
    void Unexpected();
    void Abnormal();

    // Where the framing of a chunked body (Transfer-Encoding: chunked) stands.
    enum class Chunked { None, Size, Data, DataEnd, Trailer };

    std::string m_response;
    bool m_headerDone = false;
    std::uint64_t m_bodyLeft = 0;  // of the body, or of the current chunk
    Chunked m_chunked = Chunked::None;
    std::string m_chunkLine;  // the framing line read so far
};
