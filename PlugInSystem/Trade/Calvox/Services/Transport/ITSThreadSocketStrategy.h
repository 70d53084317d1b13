#pragma once

// What a socket worker asks of the owner of its sockets: the map to wait on and one poll
// pass over it.
class CTSSocketMap;

class ITSThreadSocketStrategy {
public:
    [[nodiscard]] virtual CTSSocketMap* GetSocketMap() = 0;
    // One pass; *idle becomes 0 when a notification was delivered. 1 when nothing happened.
    virtual int Poll(int* idle) = 0;

protected:
    ~ITSThreadSocketStrategy() = default;  // never deleted through this interface
};
