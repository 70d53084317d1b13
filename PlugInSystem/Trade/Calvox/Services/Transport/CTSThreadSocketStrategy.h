#pragma once

// The usual socket strategy: owns a socket map and the poll buffer its passes write into. The
// buffer grows with the sockets the map holds, up to its size as given, so a worker of one socket
// never pays for the room of thousands.
#include "Platform/Win32Types.h"
#include "Services/Transport/CTSSocketMap.h"
#include "Services/Transport/ITSThreadSocketStrategy.h"

#include <vector>

class CTSThreadSocketStrategy : public ITSThreadSocketStrategy {
public:
    // A worker's poll buffer is at most 1 MiB: 131,072 sockets of 8 bytes each.
    static constexpr int kDefaultPollBufferBytes = 1024 * 1024;

    CTSThreadSocketStrategy(int blockSize, int hashSize, int pollBufferBytes);
    virtual ~CTSThreadSocketStrategy();

    // worker thread
    [[nodiscard]] CTSSocketMap* GetSocketMap() override { return &m_socketMap; }
    int Poll(int* idle) override;
    bool DispatchWaitAnswer(const pollfd* entries, int count) override;

private:
    std::size_t m_pollBufferCap;
    std::vector<BYTE> m_pollBuffer;
    CTSSocketMap m_socketMap;
};
