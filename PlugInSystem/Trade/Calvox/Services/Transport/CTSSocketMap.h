#pragma once

// The socket map: every open CTSSocket of one thread under its handle. Whoever runs the poll
// over the sockets owns the map (a worker's socket strategy or a synchronous caller); one
// handle maps to at most one socket.
#include "Services/Transport/SocketHandle.h"

#include <cstddef>
#include <unordered_map>

class CTSSocket;

class CTSSocketMap final {
public:
    // The bucket count is set once (a prime such as 10,039 for a worker's map).
    explicit CTSSocketMap(std::size_t hashSize = 17);

    [[nodiscard]] CTSSocket* Lookup(SOCKET handle) const;
    void SetAt(SOCKET handle, CTSSocket* socket);
    void RemoveKey(SOCKET handle);
    [[nodiscard]] bool IsEmpty() const { return m_map.empty(); }
    [[nodiscard]] std::size_t GetCount() const { return m_map.size(); }

    // In the map's own order; the callee must not change the map.
    template <typename F> void ForEach(F&& f) const
    {
        for (const auto& [handle, socket] : m_map)
            f(handle, socket);
    }

private:
    std::unordered_map<SOCKET, CTSSocket*> m_map;
};
