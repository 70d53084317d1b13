#pragma once

// The conditional-order view's side of the market-data client's requests: the queue the
// bridge fills from the link's thread, worked off one request at a time on the UI thread's
// timer 10900 once the view is ready, through the request handler; the question and notices
// the handler shows over the view, and the client's notices as 8010 packets to the central
// plug-in. The view owns it for as long as it lives.
#include "Business/Pentrix/ConditionalOrder/ClientLink/CClientRequestHandler.h"
#include "Business/Pentrix/ConditionalOrder/ClientLink/CQueuedRequestProcessor.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

class CWnd;

class CViewClientRequests final : public IClientRequestUi {
public:
    // What the handler asks of the view; each may be empty.
    struct SViewParts {
        std::function<std::int64_t()> fundAccount;
        std::function<std::optional<int>()> runOneKeyDialog;
        std::function<void(const SQORBRequestItem&)> importSignals;
        std::function<void(const SQORBRequestItem&)> importGroups;
    };

    // UI thread. view: the parent of the question and notices.
    explicit CViewClientRequests(CWnd* view);
    ~CViewClientRequests();

    // any thread: queues a copy of the packet; nothing once Shut, for an empty packet or one
    // the queue refuses.
    void Post(DWORD idLow, DWORD idHigh, std::span<const BYTE> packet);
    // UI thread: the data manager and the data service exist; requests are worked off from now.
    void Start(SViewParts parts);
    // UI thread: the open question closes, queued requests are freed, the data service gives
    // up its request.
    void CancelPendingRequests();
    // UI thread: the view is going; nothing more is taken and what waits is freed.
    void Shut();

    [[nodiscard]] CClientRequestQueue& Queue() { return m_processor.Queue(); }
    [[nodiscard]] bool Started() const { return m_handler != nullptr; }

    // IClientRequestUi
    int ShowRequestMessage(int mode, const std::string& text, const std::string& title) override;
    void NotifyClientText(const std::string& text) override;
    void CloseRequestMessage() override;

private:
    void Work(const SQORBRequestItem& item);

    CWnd* m_view;
    std::atomic<bool> m_open{true};
    std::unique_ptr<CClientRequestHandler> m_handler;
    CQueuedRequestProcessor m_processor;
};
