#pragma once

// The usual socket strategy: owns a socket map and the poll buffer its passes write into.
#include "Platform/Win32Types.h"
#include "Services/Transport/CTSSocketMap.h"
#include "Services/Transport/ITSThreadSocketStrategy.h"

#include <vector>

class CTSThreadSocketStrategy : public ITSThreadSocketStrategy {
public:
    // A worker's poll buffer is 1 MiB: 131,072 sockets of 8 bytes each.
    static constexpr int kDefaultPollBufferBytes = 1024 * 1024;

    CTSThreadSocketStrategy(int blockSize, int hashSize, int pollBufferBytes);
    virtual ~CTSThreadSocketStrategy();

    // worker thread
    [[nodiscard]] CTSSocketMap* GetSocketMap() override { return &m_socketMap; }
    int Poll(int* idle) override;

private:
    std::vector<BYTE> m_pollBuffer;
    CTSSocketMap m_socketMap;
};
