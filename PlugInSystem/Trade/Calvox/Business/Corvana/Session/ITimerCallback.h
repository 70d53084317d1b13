#pragma once

// The receiver of a timer of the central plug-in's timer service. Called by position:
//   0 QueryInterface, 1 OnTimer.
#include "Common/Interfaces/IGeneric.h"

class ITimerCallback : public IGeneric {
public:
    void* QueryInterface(int id) override = 0;
    // UI thread: one tick of the timer the service handed out as timerId.
    virtual void OnTimer(unsigned timerId) = 0;

protected:
    ~ITimerCallback() = default;
};
