#pragma once

// Sends back every byte it receives, on every connection: the far end of a tunnel.
#include "peers/Proxies/CPeerServer.h"

namespace peers {

class CEchoServer final : public CPeerServer {
public:
    CEchoServer() { StartServing(); }
    ~CEchoServer() override { StopServing(); }

protected:
    void Serve(int fd, int connectionIndex) override;
};

}  // namespace peers
