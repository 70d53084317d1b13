#include "Business/Corvana/MarketLink/CZeltLinkSession.h"

#include "Business/Corvana/Session/CCorvanaObject.h"
#include "Platform/WindowMessages.h"

namespace {

constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT kNoticeMessage = WM_USER + 1;

}  // namespace

CZeltLinkSession::CZeltLinkSession() : m_sink(*this)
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
    CCorvanaObject* central = CCorvanaObject::Instance();
    m_loggedIn = central != nullptr && central->IsCurrentAccountLoggedIn() != FALSE;
    m_locked = central != nullptr && central->GetTradingViewLockState() == 1;
    m_bridge = central != nullptr ? central->StockBridge() : nullptr;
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
        notices.swap(m_notices);
    }
    CCorvanaObject* central = CCorvanaObject::Instance();
    if (central == nullptr)
        return;
    for (const std::string& text : notices)
        central->NotifyZeltClientText(text);
}
