#include "Business/Corvana/MarketLink/CZeltAnnouncementEndpoint.h"

#include "Business/Corvana/MarketLink/ZeltAnnouncement.h"
#include "Platform/Wait.h"
#include "Platform/WindowMessages.h"

bool CZeltAnnouncementEndpoint::Listen(const std::string& name)
{
    return m_endpoint.Listen(name, [this](const plat::LocalMessage& message) {
        if (m_window != kNullHwnd && message.name.empty() && message.id == WM_COPYDATA) {
            COPYDATASTRUCT data;
            data.cbData = static_cast<DWORD>(message.data.size());
            data.lpData = message.data.data();
            // The window reads the block before the send returns, as a copy-data receiver must.
            if (plat::IsWindow(m_window)) {
                (void)plat::SendMessage(m_window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
                ++m_accepted;
            } else {
                ++m_refused;
            }
        } else {
            ++(ApplyZeltAnnouncement(message, m_link) ? m_accepted : m_refused);
        }
        // Whoever waits for an announcement looks again.
        plat::WakeWaiters();
    });
}
