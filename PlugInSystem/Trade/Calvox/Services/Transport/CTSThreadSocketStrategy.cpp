/*
 * Serves one worker's sockets in two ways: a full poll pass over the map, or direct delivery of
 * what the worker's wait already found.
 */
#include "Services/Transport/CTSThreadSocketStrategy.h"

#include "Services/Transport/CTSSocket.h"

#include <algorithm>

CTSThreadSocketStrategy::CTSThreadSocketStrategy(int /*blockSize*/, int hashSize, int pollBufferBytes)
    : m_pollBufferCap(static_cast<std::size_t>(std::max(pollBufferBytes, 0))),
      m_socketMap(static_cast<std::size_t>(std::max(hashSize, 1)))
{
}

CTSThreadSocketStrategy::~CTSThreadSocketStrategy() = default;

int CTSThreadSocketStrategy::Poll(int* idle)
{
    int quiet = 1;
    // Room grows with the map up to the cap: at 8 bytes each, 3 sockets want 24 bytes. The buffer
    // is not shrunk when sockets leave.
    const std::size_t wanted = std::min(m_pollBufferCap, m_socketMap.GetCount() * std::size_t{kTSPollEntrySize});
    if (m_pollBuffer.size() < wanted)
        m_pollBuffer.resize(wanted);
    CTSSocket::PollSockets(&m_socketMap, &quiet, m_pollBuffer.data(), static_cast<int>(m_pollBuffer.size()));
    // *idle is cleared but not set here, so the caller must start it at 1.
    if (quiet == 0 && idle != nullptr)
        *idle = 0;
    return quiet;
}

bool CTSThreadSocketStrategy::DispatchWaitAnswer(const pollfd* entries, int count)
{
    // A pass asks about as many sockets as the buffer holds; a wait on more is left to passes.
    if (m_socketMap.GetCount() * std::size_t{kTSPollEntrySize} > m_pollBufferCap)
        return false;
    CTSSocket::DispatchWaitAnswer(&m_socketMap, entries, count);
    return true;
}
