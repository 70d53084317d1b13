/*
 * Finds sockets by handle without owning them; an unknown handle gives null, and setting a known
 * one replaces its socket.
 */
#include "Services/Transport/CTSSocketMap.h"

CTSSocketMap::CTSSocketMap(std::size_t hashSize)
{
    m_map.max_load_factor(1.0f);
    m_map.reserve(hashSize);
}

CTSSocket* CTSSocketMap::Lookup(SOCKET handle) const
{
    const auto it = m_map.find(handle);
    return it == m_map.end() ? nullptr : it->second;
}

void CTSSocketMap::SetAt(SOCKET handle, CTSSocket* socket)
{
    m_map[handle] = socket;
}

void CTSSocketMap::RemoveKey(SOCKET handle)
{
    m_map.erase(handle);
}
