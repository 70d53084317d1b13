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
    // An answer within the tick of its ping counts as 0 ms: a server that near cannot be left
    // out of the choice for being too fast to measure.
    std::uint64_t sum = 0;
    std::uint64_t count = 0;
    for (const SPingEntry& e : m_entries) {
        if (!e.answered)
            continue;
        sum += static_cast<DWORD>(e.receiveTick - e.sendTick);
        ++count;
    }
    return count == 0 ? -1 : static_cast<int>(sum / count);
}
