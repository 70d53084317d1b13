#pragma once

// Receiver of CSafeMessageHelper's queued messages, called on the thread that dispatches
// (the owner's UI thread). teardown is 1 for items delivered while the queue is destroyed,
// so a receiver that is going away too can ignore them. The result is not used.
class ISafeMessageEvent {
public:
    virtual int OnSafeMessage(int teardown, int message, int wParam, int lParam) = 0;

protected:
    ~ISafeMessageEvent() = default;
};
