#pragma once

// What a socket worker asks of the owner of its sockets: the map to wait on and one poll
// pass over it.
#include <poll.h>

class CTSSocketMap;

class ITSThreadSocketStrategy {
public:
    [[nodiscard]] virtual CTSSocketMap* GetSocketMap() = 0;
    // One pass; *idle becomes 0 when a notification was delivered. 1 when nothing happened.
    virtual int Poll(int* idle) = 0;
    // Instead of a pass: delivers what the worker's wait on the map has just found, its entries
    // for the sockets as the wait left them, when nothing has run on the worker since. False
    // when the owner does not take such an answer; the worker then makes a pass.
    virtual bool DispatchWaitAnswer(const pollfd* /*entries*/, int /*count*/) { return false; }

protected:
    ~ITSThreadSocketStrategy() = default;  // never deleted through this interface
};
