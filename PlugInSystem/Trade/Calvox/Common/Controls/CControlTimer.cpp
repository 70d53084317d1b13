/*
 * Runs one window timer at a time on a message window of its own and hands its ticks to a
 * function.
 */
#include "Common/Controls/CControlTimer.h"

CControlTimer::CControlTimer(std::function<void()> tick) : m_tick(std::move(tick))
{
    (void)CreateMessageWindow();
}

CControlTimer::~CControlTimer()
{
    DestroyWindow();
}

void CControlTimer::Start(UINT_PTR id, UINT ms)
{
    // The old timer is killed under its old id, before m_id is overwritten.
    Stop();
    m_id = id;
    m_running = SetTimer(id, ms) != 0;
}

void CControlTimer::Stop()
{
    if (m_running)
        (void)KillTimer(m_id);
    m_running = false;
}

void CControlTimer::OnTimer(UINT_PTR id)
{
    if (id == m_id && m_running && m_tick)
        m_tick();
}
