#pragma once

// The local endpoint of the running program: a Unix socket in the user's private runtime
// folder through which other processes of the same user hand it messages (the second
// instance's "restore and raise", the external exit and restart messages, copy-data
// commands). The kernel's peer credentials are checked on every connection, so a process of
// another user is turned away even if it could reach the socket.
#include "Platform/LocalMessage.h"
#include "Platform/PlatformApi.h"

#include <functional>
#include <memory>
#include <string>

class PLATFORM_API CLocalEndpoint {
public:
    using Handler = std::function<void(const plat::LocalMessage&)>;

    CLocalEndpoint();
    ~CLocalEndpoint();
    CLocalEndpoint(const CLocalEndpoint&) = delete;
    CLocalEndpoint& operator=(const CLocalEndpoint&) = delete;

    // Thread that listens (it runs a Qt event loop; the handler is called there, one message
    // at a time, in the order received). The handler may close or destroy the endpoint.
    // False when the name is taken by a live endpoint or the socket cannot be made.
    [[nodiscard]] bool Listen(const std::string& name, Handler handler);
    void Close();
    [[nodiscard]] bool IsListening() const;
    [[nodiscard]] const std::string& ErrorText() const;
    // Connections turned away (another user) and frames dropped (malformed or over a cap).
    [[nodiscard]] int RejectedPeers() const;
    [[nodiscard]] int RejectedFrames() const;

    // Any thread. Delivers one message to the endpoint called name; true when the whole
    // frame was handed over to a live endpoint of our own user.
    [[nodiscard]] static bool Send(const std::string& name, const plat::LocalMessage& message,
                                   std::string* error = nullptr);
    // The socket's path for a name, or empty when there is no private runtime folder.
    [[nodiscard]] static std::string SocketPath(const std::string& name);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
