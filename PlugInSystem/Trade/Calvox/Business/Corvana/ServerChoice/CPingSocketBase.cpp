#include "Business/Corvana/ServerChoice/CPingSocketBase.h"

#include <algorithm>
#include <cstdint>

bool CPingSocketBase::IsComplete() const
{
    return m_remainingPings == 0 && !m_entries.empty() &&
           std::all_of(m_entries.begin(), m_entries.end(), [](const SPingEntry& e) { return e.answered; });
}

int CPingSocketBase::GetAverageDelay() const
{
    // An answer within the tick of its ping measured nothing: it counts neither as 0 ms nor at
    // all, so a server whose answers all came so has no average and is not chosen.
    std::uint64_t sum = 0;
    std::uint64_t count = 0;
    for (const SPingEntry& e : m_entries) {
        const auto delay = static_cast<DWORD>(e.receiveTick - e.sendTick);
        if (!e.answered || delay == 0)
            continue;
        sum += delay;
        ++count;
    }
    return count == 0 ? -1 : static_cast<int>(sum / count);
}
