#include "Business/Corvana/Requests/CSentRequests.h"

#include <algorithm>

void CSentRequests::Remember(unsigned requestId, IKyvernHelper* channel)
{
    if (requestId == 0 || channel == nullptr)
        return;
    const std::uint64_t serial = ++m_serial;
    m_channels[requestId] = SEntry{channel, serial};
    m_ages.emplace_back(requestId, serial);
    // Every entry has its place in the age list; the list also keeps places of entries taken
    // or taken over since, which go as they come up, or all at once when they pile up.
    if (m_ages.size() > 2 * kCapacity) {
        m_ages.clear();
        for (const auto& [id, entry] : m_channels)
            m_ages.emplace_back(id, entry.serial);
        std::sort(m_ages.begin(), m_ages.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    }
    while (m_channels.size() > kCapacity) {
        const auto [id, age] = m_ages.front();
        m_ages.pop_front();
        const auto it = m_channels.find(id);
        if (it != m_channels.end() && it->second.serial == age)
            m_channels.erase(it);
    }
}

IKyvernHelper* CSentRequests::Take(unsigned requestId)
{
    const auto it = m_channels.find(requestId);
    if (it == m_channels.end())
        return nullptr;
    IKyvernHelper* channel = it->second.channel;
    m_channels.erase(it);
    return channel;
}

void CSentRequests::ForgetChannel(const IKyvernHelper* channel)
{
    std::erase_if(m_channels, [channel](const auto& entry) { return entry.second.channel == channel; });
}
