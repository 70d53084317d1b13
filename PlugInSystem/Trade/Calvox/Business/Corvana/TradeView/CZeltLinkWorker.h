#pragma once

// The trading view's link worker for the running program: the market-data link's worker
// thread together with the session state it reads and the local endpoint where the
// market-data client announces its address. The view starts it, hands it the fund id and the
// packets for the client, and stops it and waits for its end when it goes. UI thread.
#include "Business/Corvana/MarketLink/CZeltAnnouncementEndpoint.h"
#include "Business/Corvana/TradeView/IZeltLinkWorker.h"

#include <memory>
#include <string>

class CZeltClientThread;
class CZeltLinkSession;
class IMarketLinkSession;

class CZeltLinkWorker final : public IZeltLinkWorker {
public:
    // Makes the copy of the session state the link's worker reads (the session must be
    // initialised); it goes with the worker, after it. endpointName: where the client announces
    // itself.
    explicit CZeltLinkWorker(IMarketLinkSession& session,
                             std::string endpointName = CZeltAnnouncementEndpoint::kEndpointName);
    ~CZeltLinkWorker() override;
    CZeltLinkWorker(const CZeltLinkWorker&) = delete;
    CZeltLinkWorker& operator=(const CZeltLinkWorker&) = delete;

    // IZeltLinkWorker
    [[nodiscard]] bool Start() override;
    [[nodiscard]] int State() const override;
    void RequestStop() override;
    [[nodiscard]] bool HasEnded() const override;
    void SetFundId(DWORD low, DWORD high) override;
    void QueuePacket(void* packet) override;
    void SetCopyDataWindow(HWND window) override { m_endpoint.SetCopyDataWindow(window); }
    [[nodiscard]] bool SetAddress(const std::string& host, int port) override;

    // Whether announcements reach the link (false when the endpoint's name was taken).
    [[nodiscard]] bool IsListening() const { return m_listening; }
    // Copy-data messages taken and turned away so far.
    [[nodiscard]] const CZeltAnnouncementEndpoint& Endpoint() const { return m_endpoint; }
    // For tests that move a fake clock and wake the link's worker.
    [[nodiscard]] CZeltClientThread& Link() { return *m_link; }

private:
    void CloseEndpoint();

    std::unique_ptr<CZeltLinkSession> m_session;
    std::unique_ptr<CZeltClientThread> m_link;
    CZeltAnnouncementEndpoint m_endpoint;
    std::string m_endpointName;
    bool m_listening = false;
};
