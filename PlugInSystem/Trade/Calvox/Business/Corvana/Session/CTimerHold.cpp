/*
 * Maps window timers to callbacks. SetTimer makes the hidden window if needed, takes an id, starts
 * the window timer and only then records the callback; each tick comes back through CTimerWindow
 * to OnTick, which looks the id up again. KillTimer removes the entry first, so a tick that
 * arrives late finds nothing.
 */
#include "Business/Corvana/Session/CTimerHold.h"

#include "Business/Corvana/Session/ITimerCallback.h"
#include "Platform/CWnd.h"

#include <unordered_map>
#include <utility>

namespace {

// The hidden window whose timers are the service's timers; it hands each tick back.
class CTimerWindow final : public CWnd {
public:
    explicit CTimerWindow(CTimerHold& hold) : m_hold(hold) {}

protected:
    void OnTimer(UINT_PTR id) override { m_hold.OnTick(static_cast<unsigned>(id)); }

private:
    CTimerHold& m_hold;
};

}  // namespace

struct CTimerHold::Impl {
    QueryFunction query;
    IdSource ids;
    unsigned lastId = 0;
    std::unordered_map<unsigned, ITimerCallback*> callbacks;
    std::unique_ptr<CTimerWindow> window;

    unsigned NextId()
    {
        if (ids)
            return ids();
        // Runs past 0 when the counter wraps, because SetTimer returns 0 for failure, and past ids
        // whose timers still run.
        do
            ++lastId;
        while (lastId == 0 || callbacks.contains(lastId));
        return lastId;
    }
};

CTimerHold::CTimerHold(QueryFunction query, IdSource ids) : m_impl(std::make_unique<Impl>())
{
    m_impl->query = std::move(query);
    m_impl->ids = std::move(ids);
}

CTimerHold::~CTimerHold()
{
    if (m_impl->window)
        m_impl->window->DestroyWindow();
}

void* CTimerHold::QueryInterface(int id)
{
    return m_impl->query ? m_impl->query(id) : nullptr;
}

unsigned CTimerHold::SetTimer(unsigned elapseMs, ITimerCallback* callback)
{
    if (!m_impl->window) {
        // Stored only once its creation succeeded, so after a failure the next call tries afresh.
        auto window = std::make_unique<CTimerWindow>(*this);
        if (!window->CreateMessageWindow())
            return 0;
        m_impl->window = std::move(window);
    }
    const unsigned id = m_impl->NextId();
    if (id == 0 || m_impl->window->SetTimer(id, elapseMs) == 0)
        return 0;
    // Assignment rather than insertion: an id source may repeat an id, and the newer callback then
    // replaces the older one.
    m_impl->callbacks[id] = callback;
    return id;
}

void CTimerHold::KillTimer(unsigned timerId)
{
    if (m_impl->callbacks.erase(timerId) == 0)
        return;
    if (m_impl->window)
        m_impl->window->KillTimer(timerId);
    // An idle service gives its map's storage back.
    if (m_impl->callbacks.empty())
        std::unordered_map<unsigned, ITimerCallback*>().swap(m_impl->callbacks);
}

void CTimerHold::OnTick(unsigned timerId)
{
    const auto it = m_impl->callbacks.find(timerId);
    if (it == m_impl->callbacks.end() || it->second == nullptr)
        return;
    // The iterator isn't used after this call, so a callback may kill its own timer or start
    // others from OnTimer.
    it->second->OnTimer(timerId);
}

std::size_t CTimerHold::TimerCount() const
{
    return m_impl->callbacks.size();
}
