/*
 * Returns what a connection sends in chunks of up to 16384 bytes, writing each one out before it
 * reads the next.
 */
#include "peers/Proxies/CEchoServer.h"

#include <sys/socket.h>

namespace peers {

void CEchoServer::Serve(int fd, int)
{
    std::uint8_t buffer[16384];
    for (;;) {
        if (!Readable(fd, kPeerWaitMs))
            return;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0 || !WriteAll(fd, buffer, static_cast<std::size_t>(n)))
            break;
    }
    ::shutdown(fd, SHUT_RDWR);
}

}  // namespace peers
