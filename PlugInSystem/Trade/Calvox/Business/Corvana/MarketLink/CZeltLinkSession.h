#pragma once

// The trading session as the market-data link sees it, for the running program: a copy of the
// session's login and lock state that the UI thread refreshes twice a second, so the link's
// worker never calls into UI-thread objects; its notices go back to the UI thread as posted
// messages. Made and destroyed on the UI thread, with the session alive (the trading view that
// owns it goes before the session).
#include "Business/Corvana/MarketLink/IZeltLinkSession.h"
#include "Platform/CWnd.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <string>

class IMarketLinkSession;

class CZeltLinkSession final : public IZeltLinkSession {
public:
    // How stale the worker's view of the login and lock state may get.
    static constexpr UINT kRefreshMs = 500;

    explicit CZeltLinkSession(IMarketLinkSession& session);
    ~CZeltLinkSession();
    CZeltLinkSession(const CZeltLinkSession&) = delete;
    CZeltLinkSession& operator=(const CZeltLinkSession&) = delete;

    // UI thread: reads the session again.
    void Refresh();

    // any thread
    [[nodiscard]] bool IsLoggedIn() override { return m_loggedIn.load(); }
    [[nodiscard]] bool IsLocked() override { return m_locked.load(); }
    void NotifyText(std::string_view utf8) override;
    [[nodiscard]] ITrade2ZeltClientManager2* Bridge() override { return m_bridge.load(); }

private:
    class CSink final : public CWnd {
    public:
        explicit CSink(CZeltLinkSession& owner) : m_owner(owner) {}

    protected:
        void OnTimer(UINT_PTR) override { m_owner.Refresh(); }

    private:
        CZeltLinkSession& m_owner;
    };

    void DeliverNotices();

    IMarketLinkSession& m_central;
    std::atomic<bool> m_loggedIn{false};
    std::atomic<bool> m_locked{false};
    std::atomic<ITrade2ZeltClientManager2*> m_bridge{nullptr};
    std::mutex m_noticeLock;
    std::deque<std::string> m_notices;  // guarded by m_noticeLock
    HWND m_sinkHandle{};
    CSink m_sink;
};
