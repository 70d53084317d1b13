/*
 * Builds a worker whose loop polls the socket map the same object owns.
 */
#include "Services/Transport/CTSThread.h"

CTSThread::CTSThread(int blockSize, int hashSize, int pollBufferBytes)
    : CTSThreadBase(blockSize), CTSThreadSocketStrategy(blockSize, hashSize, pollBufferBytes)
{
    SetStrategy(this);
}

CTSThread::~CTSThread() = default;
