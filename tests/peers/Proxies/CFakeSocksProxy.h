#pragma once

// A SOCKS proxy (version 4 with 4A names, or version 5 with user name and password) that
// tunnels to loopback targets, records what each client sent, and can be told to choose a
// method, refuse, answer with a name or an IPv6 address, or trickle its replies byte by byte.
// Set up as the brokerage's relay it is the SOCKS5 server at the far end of an HTTP tunnel.
#include "peers/Proxies/CPeerServer.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace peers {

struct SSocksProxyOptions {
    int version = 5;          // 4: SOCKS4 and 4A; 5: SOCKS5
    std::uint8_t method = 0;  // SOCKS5: the method chosen (0, 2, 255 or any other)
    std::string user;         // method 2: the credentials it accepts
    std::string password;
    std::uint8_t replyAddressType = 1;  // SOCKS5 connect reply: 1 IPv4, 3 name, 4 IPv6
    std::string replyName = "RELAY.EXAMPLE";
    bool slowReplies = false;  // every reply byte sent on its own
    bool grant = true;         // false: the connect request is refused
};

// What one client sent, byte for byte.
struct SSocksRecord {
    Bytes greeting;        // SOCKS5 only
    Bytes authentication;  // SOCKS5 user name and password message
    Bytes request;         // the connect request
    std::size_t slot = 0;  // which connection, in order
};

class CFakeSocksProxy final : public CPeerServer {
public:
    explicit CFakeSocksProxy(SSocksProxyOptions options);
    ~CFakeSocksProxy() override;

    [[nodiscard]] std::vector<SSocksRecord> Records();

protected:
    void Serve(int fd, int connectionIndex) override;

private:
    void ServeVersion4(int fd, SSocksRecord& record);
    void ServeVersion5(int fd, SSocksRecord& record);
    bool Reply(int fd, const Bytes& bytes) const;
    void Keep(const SSocksRecord& record);

    SSocksProxyOptions m_options;
    std::mutex m_mutex;
    std::vector<SSocksRecord> m_records;  // guarded by m_mutex
};

}  // namespace peers
