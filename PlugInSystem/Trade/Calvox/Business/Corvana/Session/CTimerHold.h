#pragma once

// The central object's timer service on the platform's window timers: one hidden message
// window, made on the first SetTimer, carries every timer, so the ticks arrive through the UI
// thread's message loop like any other timer. The callbacks live in a map by timer id; a tick
// whose id has no entry (any more) is ignored. UI thread only.
#include "Business/Corvana/Session/ITimerHold.h"

#include <cstddef>
#include <functional>
#include <memory>

class CTimerHold final : public ITimerHold {
public:
    // Answers QueryInterface: the service answers as the object that carries it.
    using QueryFunction = std::function<void*(int id)>;
    // Hands out the id of a new timer. The default counts up from 1 and skips ids in use; a
    // test gives one that repeats an id, as a system that reuses a timer id would.
    using IdSource = std::function<unsigned()>;

    explicit CTimerHold(QueryFunction query, IdSource ids = {});
    // Stops every timer; no callback is called afterwards.
    ~CTimerHold();
    CTimerHold(const CTimerHold&) = delete;
    CTimerHold& operator=(const CTimerHold&) = delete;

    void* QueryInterface(int id) override;
    // 0 when no timer could be made (nothing is registered then).
    unsigned SetTimer(unsigned elapseMs, ITimerCallback* callback) override;
    // Also stops the timer itself, so a killed timer costs nothing further.
    void KillTimer(unsigned timerId) override;

    // A tick of timerId: its callback's OnTimer, when the id has an entry.
    void OnTick(unsigned timerId);
    [[nodiscard]] std::size_t TimerCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
