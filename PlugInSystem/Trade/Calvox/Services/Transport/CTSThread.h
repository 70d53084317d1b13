#pragma once

// A socket worker that is its own socket strategy: its sockets live in its own map and are
// polled on every pass of its loop.
#include "Services/Transport/CTSThreadBase.h"
#include "Services/Transport/CTSThreadSocketStrategy.h"

class CTSThread : public CTSThreadSocketStrategy, public virtual CTSThreadBase {
public:
    // hashSize: buckets of the socket map (a prime such as 10,039); pollBufferBytes: 8 per
    // socket the poll may list.
    CTSThread(int blockSize, int hashSize, int pollBufferBytes);
    ~CTSThread() override;
};
