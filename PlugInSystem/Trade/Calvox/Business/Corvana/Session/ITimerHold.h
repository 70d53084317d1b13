#pragma once

// The central plug-in's timer service: periodic timers that need no window of their own, each
// ticking into a callback. Reachable only inside the central plug-in (no query hands it out).
// Called by position:
//   0 QueryInterface, 1 SetTimer, 2 KillTimer.
#include "Common/Interfaces/IGeneric.h"

class ITimerCallback;

class ITimerHold : public IGeneric {
public:
    // Answers as the central object does.
    void* QueryInterface(int id) override = 0;
    // UI thread: starts a timer of elapseMs that ticks into callback (owned by the caller);
    // the timer's id. An id that is already in use gets the new callback.
    virtual unsigned SetTimer(unsigned elapseMs, ITimerCallback* callback) = 0;
    // UI thread: the callback of timerId is never called again.
    virtual void KillTimer(unsigned timerId) = 0;

protected:
    ~ITimerHold() = default;
};
