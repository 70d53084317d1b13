/*
 * Copies the session's login flag, lock flag and bridge pointer into atomics, at construction and
 * then on each timer tick. Notices go the other way. NotifyText queues a text under a lock and
 * posts a message, whose handler drains the queue into the session.
 */
#include "Business/Corvana/MarketLink/CZeltLinkSession.h"

#include "Business/Corvana/Base/IMarketLinkSession.h"
#include "Platform/WindowMessages.h"

namespace {

constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT kNoticeMessage = WM_USER + 1;

}  // namespace

CZeltLinkSession::CZeltLinkSession(IMarketLinkSession& session) : m_central(session), m_sink(*this)
{
    (void)m_sink.CreateMessageWindow();
    m_sinkHandle = m_sink.GetSafeHwnd();
    m_sink.OnMessage(kNoticeMessage, [this](WPARAM, LPARAM) {
        DeliverNotices();
        return LRESULT{0};
    });
    m_sink.SetTimer(kRefreshTimer, kRefreshMs);
    Refresh();
}

CZeltLinkSession::~CZeltLinkSession()
{
    m_sink.DestroyWindow();
}

void CZeltLinkSession::Refresh()
{
    m_loggedIn = m_central.IsCurrentAccountLoggedIn() != FALSE;
    m_locked = m_central.GetTradingViewLockState() == 1;
    m_bridge = m_central.StockBridge();
}

void CZeltLinkSession::NotifyText(std::string_view utf8)
{
    {
        std::lock_guard lock(m_noticeLock);
        m_notices.emplace_back(utf8);
    }
    (void)plat::PostMessage(m_sinkHandle, kNoticeMessage);
}

void CZeltLinkSession::DeliverNotices()
{
    std::deque<std::string> notices;
    {
        std::lock_guard lock(m_noticeLock);
        // Swapped out so that the session is called without the lock held; a message that finds
        // the queue already drained delivers nothing.
        notices.swap(m_notices);
    }
    for (const std::string& text : notices)
        m_central.NotifyZeltClientText(text);
}
