#pragma once

// A timer of a control on the platform's window timers (which the tests' fake clock drives):
// one id at a time, a function called on every tick. UI thread.
#include "Platform/CWnd.h"

#include <functional>

class CControlTimer final : public CWnd {
public:
    explicit CControlTimer(std::function<void()> tick);
    ~CControlTimer() override;

    // Starts (or restarts) the timer under id every ms milliseconds.
    void Start(UINT_PTR id, UINT ms);
    void Stop();
    [[nodiscard]] bool Running() const { return m_running; }

protected:
    void OnTimer(UINT_PTR id) override;

private:
    std::function<void()> m_tick;
    UINT_PTR m_id = 0;
    bool m_running = false;
};
