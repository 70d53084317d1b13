/*
 * Holds one connection at a time: Accept closes the previous one first, and a short Read returns
 * nothing.
 */
#include "peers/Proxies/CScriptedPeer.h"

namespace peers {

bool CScriptedPeer::Accept()
{
    CloseFd(m_fd);
    m_fd = m_listener.Accept();
    return m_fd >= 0;
}

Bytes CScriptedPeer::Read(std::size_t length)
{
    Bytes bytes(length);
    if (!ReadExact(m_fd, bytes.data(), length))
        bytes.clear();
    return bytes;
}

}  // namespace peers
