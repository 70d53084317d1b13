#pragma once

// The far end of one connection, driven step by step by the test itself: accept, read what
// the client sent, answer a byte at a time, close. Lets a test poll its client between two
// bytes of a reply and see exactly what the client did with the first one.
#include "peers/Proxies/PeerIo.h"

#include <cstdint>
#include <string>

namespace peers {

class CScriptedPeer {
public:
    CScriptedPeer() = default;
    ~CScriptedPeer() { CloseFd(m_fd); }
    CScriptedPeer(const CScriptedPeer&) = delete;
    CScriptedPeer& operator=(const CScriptedPeer&) = delete;

    [[nodiscard]] std::uint16_t Port() const { return m_listener.Port(); }
    // Takes the next connection; false when none came.
    [[nodiscard]] bool Accept();
    [[nodiscard]] Bytes Read(std::size_t length);
    [[nodiscard]] std::string ReadHeader() { return ReadUntil(m_fd, "\r\n\r\n"); }
    bool Write(const Bytes& bytes) { return WriteAll(m_fd, bytes); }
    bool Write(std::string_view text) { return WriteAll(m_fd, text); }
    // True when the client has sent something not read yet.
    [[nodiscard]] bool HasPending(int timeoutMs = 0) const { return Readable(m_fd, timeoutMs); }
    void CloseConnection() { CloseFd(m_fd); }
    [[nodiscard]] int Handle() const { return m_fd; }

private:
    CPeerListener m_listener;
    int m_fd = -1;
};

}  // namespace peers
