/*
 * Plays the server side of SOCKS4, SOCKS4A or SOCKS5 and then relays between the client and the
 * target. Serve reserves a slot in m_records and passes a local record to the method for the
 * configured version, which fills it and publishes it with Keep after each complete message. A
 * message cut short ends the connection without a reply, and its bytes do not show in Records. A
 * target that cannot be reached is answered just like one the options refuse.
 */
#include "peers/Proxies/CFakeSocksProxy.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace peers {
namespace {

constexpr std::uint8_t kGranted4 = 90;
constexpr std::uint8_t kRejected4 = 91;
// SOCKS5 has its own reply codes: 0 is success and 5 is "connection refused".
constexpr std::uint8_t kRefused5 = 5;

void Append(Bytes& out, const void* data, std::size_t length)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), p, p + length);
}

}  // namespace

CFakeSocksProxy::CFakeSocksProxy(SSocksProxyOptions options) : m_options(std::move(options))
{
    StartServing();
}

CFakeSocksProxy::~CFakeSocksProxy()
{
    StopServing();
}

std::vector<SSocksRecord> CFakeSocksProxy::Records()
{
    std::lock_guard lock(m_mutex);
    return m_records;
}

void CFakeSocksProxy::Keep(const SSocksRecord& record)
{
    // Stored as soon as a message is read, before any reply: a client that has its answer
    // always finds what it sent here.
    std::lock_guard lock(m_mutex);
    if (record.slot < m_records.size())
        m_records[record.slot] = record;
}

bool CFakeSocksProxy::Reply(int fd, const Bytes& bytes) const
{
    return m_options.slowReplies ? WriteSlowly(fd, bytes) : WriteAll(fd, bytes);
}

void CFakeSocksProxy::Serve(int fd, int)
{
    SSocksRecord record;
    {
        std::lock_guard lock(m_mutex);
        // The slot is the index the push below creates, so both happen under one lock. A client
        // that connects and sends nothing still leaves an empty record.
        record.slot = m_records.size();
        m_records.push_back(record);
    }
    if (m_options.version == 4)
        ServeVersion4(fd, record);
    else
        ServeVersion5(fd, record);
    ::shutdown(fd, SHUT_RDWR);
}

void CFakeSocksProxy::ServeVersion4(int fd, SSocksRecord& record)
{
    std::uint8_t head[8];
    if (!ReadExact(fd, head, sizeof head))
        return;
    Append(record.request, head, sizeof head);
    std::string userId;
    if (!ReadZeroTerminated(fd, userId))
        return;
    Append(record.request, userId.data(), userId.size());
    record.request.push_back(0);
    // The port comes high byte first: 1F 90 is 31 * 256 + 144 = 8080.
    const std::uint16_t port = static_cast<std::uint16_t>((head[2] << 8) | head[3]);
    std::uint32_t address = 0;
    // Copied as it came, so the address stays in network byte order.
    std::memcpy(&address, head + 4, 4);
    std::string name;
    // 0.0.0.x with x non-zero: a SOCKS4A name follows the user id.
    if (head[4] == 0 && head[5] == 0 && head[6] == 0 && head[7] != 0) {
        if (!ReadZeroTerminated(fd, name))
            return;
        Append(record.request, name.data(), name.size());
        record.request.push_back(0);
        // The 0.0.0.x address only marks the SOCKS4A form, so it is cleared and the name alone
        // gives the target.
        address = 0;
    }
    Keep(record);
    // Stays negative both when the options refuse and when the connection fails, and the reply and
    // the relay go by that alone.
    int target = m_options.grant ? ConnectTarget(name, address, port) : -1;
    const Bytes reply = {0, target >= 0 ? kGranted4 : kRejected4, head[2], head[3], head[4], head[5], head[6], head[7]};
    if (Reply(fd, reply) && target >= 0)
        Relay(fd, target);
    CloseFd(target);
}

void CFakeSocksProxy::ServeVersion5(int fd, SSocksRecord& record)
{
    std::uint8_t head[2];
    if (!ReadExact(fd, head, 2))
        return;
    Append(record.greeting, head, 2);
    // The second byte counts the offered methods; with zero there is nothing more to read.
    Bytes methods(head[1]);
    if (!methods.empty() && !ReadExact(fd, methods.data(), methods.size()))
        return;
    Append(record.greeting, methods.data(), methods.size());
    Keep(record);
    // The configured method is sent whatever the client offered. Only 0 (no authentication) and 2
    // (user name and password) go on; any other value, such as 0xFF, ends the connection once it
    // is sent.
    if (!Reply(fd, Bytes{5, m_options.method}) || (m_options.method != 0 && m_options.method != 2))
        return;
    if (m_options.method == 2) {
        std::uint8_t version = 0;
        std::uint8_t length = 0;
        if (!ReadByte(fd, version) || !ReadByte(fd, length)) {
            return;
        }
        std::string user(length, '\0');
        std::uint8_t passwordLength = 0;
        if ((length > 0 && !ReadExact(fd, user.data(), length)) || !ReadByte(fd, passwordLength)) {
            return;
        }
        std::string password(passwordLength, '\0');
        if (passwordLength > 0 && !ReadExact(fd, password.data(), passwordLength)) {
            return;
        }
        // Put together only after the password has been read whole, in the order it was sent:
        // version, length, user, length, password.
        record.authentication = {version, length};
        Append(record.authentication, user.data(), user.size());
        record.authentication.push_back(passwordLength);
        Append(record.authentication, password.data(), password.size());
        // Kept before the check, so rejected credentials are recorded too.
        Keep(record);
        const bool accepted = user == m_options.user && password == m_options.password;
        // The reply's own version is the sub-negotiation's (1).
        if (!Reply(fd, Bytes{1, static_cast<std::uint8_t>(accepted ? 0 : 1)}) || !accepted) {
            return;
        }
    }
    std::uint8_t request[4];
    if (!ReadExact(fd, request, 4)) {
        return;
    }
    Append(record.request, request, 4);
    std::string name;
    std::uint32_t address = 0;
    // Address type 1 is four IPv4 bytes, kept in network order, and type 3 is a name with a length
    // byte before it. Other types, IPv6 included, end the connection without a reply.
    if (request[3] == 1) {
        if (!ReadExact(fd, &address, 4)) {
            return;
        }
        Append(record.request, &address, 4);
    } else if (request[3] == 3) {
        std::uint8_t length = 0;
        if (!ReadByte(fd, length)) {
            return;
        }
        name.resize(length);
        if (length > 0 && !ReadExact(fd, name.data(), length)) {
            return;
        }
        record.request.push_back(length);
        Append(record.request, name.data(), name.size());
    } else {
        return;
    }
    std::uint8_t portBytes[2];
    if (!ReadExact(fd, portBytes, 2)) {
        return;
    }
    Append(record.request, portBytes, 2);
    Keep(record);
    const std::uint16_t port = static_cast<std::uint16_t>((portBytes[0] << 8) | portBytes[1]);
    int target = m_options.grant ? ConnectTarget(name, address, port) : -1;
    Bytes reply = {5, static_cast<std::uint8_t>(target >= 0 ? 0 : kRefused5), 0, m_options.replyAddressType};
    // The address in the reply is made up to suit the configured type, not taken from the socket,
    // so a client must work out its length: 4 bytes by default, 1 plus the name's length for type
    // 3, 16 for type 4.
    switch (m_options.replyAddressType) {
    case 3:
        reply.push_back(static_cast<std::uint8_t>(m_options.replyName.size()));
        Append(reply, m_options.replyName.data(), m_options.replyName.size());
        break;
    case 4: {
        in6_addr loopback = in6addr_loopback;
        Append(reply, &loopback, sizeof loopback);
        break;
    }
    default: Append(reply, Bytes{127, 0, 0, 1}.data(), 4); break;
    }
    // The port is the requested one, echoed in its original byte order.
    reply.push_back(portBytes[0]);
    reply.push_back(portBytes[1]);
    // The whole reply has to go out before the relay starts, since the client takes what follows
    // it as tunnel data.
    if (Reply(fd, reply) && target >= 0)
        Relay(fd, target);
    CloseFd(target);
}

}  // namespace peers
