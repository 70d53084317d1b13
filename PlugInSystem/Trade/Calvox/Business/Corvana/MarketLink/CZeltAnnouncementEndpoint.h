#pragma once

// Where the market-data client announces its address: a local endpoint of this program (a
// process of another user is turned away by the endpoint itself) whose copy-data messages are
// handed to the link, or, once a window takes them, sent to that window as WM_COPYDATA (the
// trading view's command interface, which hands the link its address itself). Made by the
// link's owner on the UI thread, which runs its messages.
#include "Platform/CLocalEndpoint.h"
#include "Platform/Win32Types.h"

#include <string>

class CZeltClientThread;

class CZeltAnnouncementEndpoint {
public:
    static constexpr const char* kEndpointName = "calvox-market-data-link";

    explicit CZeltAnnouncementEndpoint(CZeltClientThread& link) : m_link(link) {}

    // False when the name is taken or the socket cannot be made (the link then waits).
    [[nodiscard]] bool Listen(const std::string& name = kEndpointName);
    void Close() { m_endpoint.Close(); }
    // Null: announcements go straight to the link again.
    void SetCopyDataWindow(HWND window) { m_window = window; }
    // Announcements taken and turned away so far.
    [[nodiscard]] int Accepted() const { return m_accepted; }
    [[nodiscard]] int Refused() const { return m_refused; }
    // Connections of another user's processes turned away.
    [[nodiscard]] int RejectedPeers() const { return m_endpoint.RejectedPeers(); }

private:
    CZeltClientThread& m_link;
    CLocalEndpoint m_endpoint;
    HWND m_window = kNullHwnd;
    int m_accepted = 0;
    int m_refused = 0;
};
