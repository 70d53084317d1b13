#pragma once

#include <atomic>

// One job for CSafeWorkThread. Execute runs on the worker thread; it should poll *stopFlag (or
// block on it with wait(false)) and return soon after it becomes true, because the owner's
// destructor waits for it. The result is not used.
class ISafeWorkItem {
public:
    virtual bool Execute(const std::atomic<bool>* stopFlag) = 0;

protected:
    ~ISafeWorkItem() = default;
};
