#include "Platform/CLocalEndpoint.h"

#include "Platform/Folders.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// A few clients at a time is all a desktop program sees (a second instance, a helper); more
// open connections than this are someone misbehaving.
constexpr std::size_t kMaxConnections = 16;
constexpr int kListenBacklog = 16;
// A sender whose frame does not fit into the socket buffer gives up after this long rather
// than hang on a stalled program.
constexpr int kSendTimeoutSeconds = 2;
constexpr std::size_t kReadChunk = 16 * 1024;

bool MakeAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

bool PeerUid(int fd, uid_t& uid)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials)
        return false;
    uid = credentials.uid;
    return true;
}

// Whether a live endpoint answers at the address. Only a refused connection proves a socket
// file dead; anything else is treated as alive so that we never remove a working endpoint.
bool AnswersAt(const sockaddr_un& address)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true;
    const int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const bool refused = rc != 0 && (errno == ECONNREFUSED || errno == ENOENT);
    ::close(fd);
    return !refused;
}

void SetEndpointError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

struct Connection {
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    std::string buffer;
};

}  // namespace

struct CLocalEndpoint::Impl {
    ~Impl() { Close(); }

    void Close()
    {
        // The token tells a handler's caller that the endpoint went away under it.
        if (alive)
            *alive = false;
        alive.reset();
        for (auto& c : connections)
            Drop(*c);
        connections.clear();
        graveyard.clear();
        listener.reset();
        if (listenFd >= 0) {
            ::close(listenFd);
            listenFd = -1;
            // Only our own socket file is removed: a stale file was already replaced by ours.
            ::unlink(path.c_str());
        }
    }

    // Retires a connection. Its notifier may be the one whose signal is running, so it is
    // disabled now and destroyed later, outside any of its own signals.
    void Drop(Connection& c)
    {
        if (c.notifier) {
            c.notifier->setEnabled(false);
            graveyard.push_back(std::move(c.notifier));
        }
        if (c.fd >= 0) {
            ::close(c.fd);
            c.fd = -1;
        }
    }

    void Accept()
    {
        graveyard.clear();
        for (;;) {
            const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR)
                    continue;
                return;  // EAGAIN: all taken; anything else: try again on the next wake-up
            }
            uid_t uid = 0;
            if (!PeerUid(fd, uid) || uid != ::geteuid()) {
                ++rejectedPeers;
                ::close(fd);
                continue;
            }
            if (connections.size() >= kMaxConnections) {
                ::close(fd);
                continue;
            }
            auto c = std::make_unique<Connection>();
            c->fd = fd;
            c->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            Connection* raw = c.get();
            QObject::connect(c->notifier.get(), &QSocketNotifier::activated, [this, raw] { Read(raw); });
            connections.push_back(std::move(c));
        }
    }

    void Remove(Connection* c)
    {
        for (auto it = connections.begin(); it != connections.end(); ++it) {
            if (it->get() == c) {
                Drop(**it);
                connections.erase(it);
                return;
            }
        }
    }

    void Read(Connection* c)
    {
        bool closed = false;
        char chunk[kReadChunk];
        for (;;) {
            const ssize_t n = ::read(c->fd, chunk, sizeof chunk);
            if (n > 0) {
                c->buffer.append(chunk, static_cast<std::size_t>(n));
                // Never hold more than one frame's worth; a longer backlog is decoded first.
                if (c->buffer.size() >= plat::kMaxLocalFrameSize)
                    break;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            closed = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            break;
        }

        std::vector<plat::LocalMessage> received;
        bool invalid = false;
        std::string_view pending = c->buffer;
        for (;;) {
            plat::LocalMessage message;
            std::size_t consumed = 0;
            const auto status = plat::DecodeLocalFrame(pending, message, consumed);
            if (status == plat::LocalFrameStatus::Invalid) {
                invalid = true;
                break;
            }
            if (status == plat::LocalFrameStatus::NeedMore)
                break;
            received.push_back(std::move(message));
            pending.remove_prefix(consumed);
        }
        c->buffer.erase(0, c->buffer.size() - pending.size());
        if (invalid)
            ++rejectedFrames;
        if (invalid || closed) {
            // A connection that ends inside a frame loses only that partial frame.
            Remove(c);
        }

        const std::shared_ptr<bool> token = alive;
        for (const plat::LocalMessage& message : received) {
            if (!token || !*token)
                return;
            if (handler)
                handler(message);
        }
    }

    std::string path;
    int listenFd = -1;
    std::unique_ptr<QSocketNotifier> listener;
    std::vector<std::unique_ptr<Connection>> connections;
    std::vector<std::unique_ptr<QSocketNotifier>> graveyard;
    Handler handler;
    std::shared_ptr<bool> alive;
    std::string error;
    int rejectedPeers = 0;
    int rejectedFrames = 0;
};

CLocalEndpoint::CLocalEndpoint() : m_impl(std::make_unique<Impl>()) {}

CLocalEndpoint::~CLocalEndpoint() = default;

std::string CLocalEndpoint::SocketPath(const std::string& name)
{
    const std::string folder = plat::UserRuntimeFolder();
    if (folder.empty())
        return std::string();
    return folder + plat::SafeFileName(name) + ".sock";
}

bool CLocalEndpoint::Listen(const std::string& name, Handler handler)
{
    Impl& d = *m_impl;
    Close();
    d.error.clear();
    const std::string path = SocketPath(name);
    sockaddr_un address{};
    if (!MakeAddress(path, address)) {
        d.error = path.empty() ? "no private runtime folder for the endpoint '" + name + "'"
                               : "the endpoint path '" + path + "' is too long";
        return false;
    }

    // A socket file may be left by a program that crashed. One that still answers belongs to
    // a live endpoint and is left alone; a dead one is replaced. Anything that is not a
    // socket is not ours to remove.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            d.error = "'" + path + "' exists and is not a socket";
            return false;
        }
        if (AnswersAt(address)) {
            d.error = "the endpoint '" + name + "' is in use";
            return false;
        }
        ::unlink(path.c_str());
    }

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        d.error = std::string("cannot create a socket: ") + std::strerror(errno);
        return false;
    }
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, kListenBacklog) != 0) {
        d.error = "cannot listen on '" + path + "': " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    d.path = path;
    d.listenFd = fd;
    d.handler = std::move(handler);
    d.alive = std::make_shared<bool>(true);
    d.listener = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    Impl* impl = m_impl.get();
    QObject::connect(d.listener.get(), &QSocketNotifier::activated, [impl] { impl->Accept(); });
    return true;
}

void CLocalEndpoint::Close()
{
    m_impl->Close();
}

bool CLocalEndpoint::IsListening() const
{
    return m_impl->listenFd >= 0;
}

const std::string& CLocalEndpoint::ErrorText() const
{
    return m_impl->error;
}

int CLocalEndpoint::RejectedPeers() const
{
    return m_impl->rejectedPeers;
}

int CLocalEndpoint::RejectedFrames() const
{
    return m_impl->rejectedFrames;
}

bool CLocalEndpoint::Send(const std::string& name, const plat::LocalMessage& message, std::string* error)
{
    std::string frame;
    if (!plat::EncodeLocalFrame(message, frame)) {
        SetEndpointError(error, "the message is larger than a frame may be");
        errno = EMSGSIZE;
        return false;
    }
    const std::string path = SocketPath(name);
    sockaddr_un address{};
    if (!MakeAddress(path, address)) {
        SetEndpointError(error, "no endpoint path for '" + name + "'");
        errno = ENAMETOOLONG;
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        SetEndpointError(error, std::string("cannot create a socket: ") + std::strerror(errno));
        return false;
    }
    auto fail = [&](const std::string& text) {
        const int err = errno;
        ::close(fd);
        SetEndpointError(error, text);
        errno = err;
        return false;
    };
    timeval timeout{kSendTimeoutSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    int rc;
    do {
        rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0)
        return fail("cannot reach the endpoint '" + name + "': " + std::strerror(errno));
    // The runtime folder is private already; the check guards against a folder that was not.
    uid_t uid = 0;
    if (!PeerUid(fd, uid) || uid != ::geteuid()) {
        errno = EPERM;
        return fail("the endpoint '" + name + "' belongs to another user");
    }
    std::size_t sent = 0;
    while (sent < frame.size()) {
        const ssize_t n = ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail("cannot send to the endpoint '" + name + "': " + std::strerror(errno));
        }
        sent += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return true;
}
