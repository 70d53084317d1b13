#include "Business/Corvana/MarketLink/CZeltAnnouncementEndpoint.h"

#include "Business/Corvana/MarketLink/ZeltAnnouncement.h"
#include "Platform/Wait.h"

bool CZeltAnnouncementEndpoint::Listen(const std::string& name)
{
    return m_endpoint.Listen(name, [this](const plat::LocalMessage& message) {
        ++(ApplyZeltAnnouncement(message, m_link) ? m_accepted : m_refused);
        // Whoever waits for an announcement looks again.
        plat::WakeWaiters();
    });
}
