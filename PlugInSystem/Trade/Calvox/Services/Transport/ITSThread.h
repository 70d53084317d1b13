#pragma once

// A socket worker thread as its users see it. Operations in their fixed order; the hooks
// from OnThreadInit on run on the worker thread.
#include "Platform/Win32Types.h"

class CTSSocketMap;

// A function run once on the worker (final is TRUE when it runs during shutdown).
using TSCallback = void (*)(CTSSocketMap* socketMap, void* argument, BOOL final);

class ITSThread {
public:
    // any thread
    [[nodiscard]] virtual DWORD GetThreadId() = 0;
    virtual int PostCallback(TSCallback function, void* argument) = 0;
    virtual ~ITSThread() = default;
    // worker thread
    [[nodiscard]] virtual BOOL OnThreadInit() = 0;
    virtual void OnThreadStopping() = 0;
    virtual void OnThreadExit() = 0;
    virtual void OnIdle() = 0;
    virtual void OnPoll(int* idle) = 0;
    virtual void OnFastTimer(DWORD lastTick, DWORD nowTick) = 0;
    virtual void OnSecondTimer(DWORD lastTick, DWORD nowTick) = 0;
    virtual void OnDateChanged(int yyyymmdd) = 0;
    virtual void OnCommand(int command, DWORD arg1, DWORD arg2, BOOL final) = 0;
};
