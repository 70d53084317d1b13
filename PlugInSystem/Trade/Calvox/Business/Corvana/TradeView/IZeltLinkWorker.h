#pragma once

// What the trading view needs of the worker thread of its local link to the market-data
// client. The worker and the view share a stop state: RequestStop sets it, the worker's thread
// ends at its next look at it and then wakes the waiters of plat::PumpUntil. The view waits
// there for HasEnded, never in a join: the worker may be inside a send to the UI thread, which
// only a thread that keeps handling its messages lets finish. Nothing of the worker runs once
// the view that owns it is gone. Every operation may be called from the UI thread while the
// worker's thread runs.
#include "Platform/Win32Types.h"

#include <string>

class IZeltLinkWorker {
public:
    // Link states: from kRunning on the worker works, from kEnded on its thread has finished.
    static constexpr int kRunning = 4;
    static constexpr int kEnded = 9;

    // The thread must have ended (HasEnded) before the worker is deleted.
    virtual ~IZeltLinkWorker() = default;
    // Starts the thread and returns once the worker runs (state kRunning or on); false when it
    // could not be started.
    [[nodiscard]] virtual bool Start() = 0;
    [[nodiscard]] virtual int State() const = 0;
    // Returns at once; the thread ends soon after.
    virtual void RequestStop() = 0;
    // The thread has finished, or never ran.
    [[nodiscard]] virtual bool HasEnded() const = 0;
    // The fund account the link works for; 0, 0 for none.
    virtual void SetFundId(DWORD low, DWORD high) = 0;
    // Copy data that other programs hand the link's endpoint goes to this window as
    // WM_COPYDATA from now on (the view's command interface); null hands it to the link again.
    virtual void SetCopyDataWindow(HWND window) = 0;
    // The market-data client's link server; false (nothing changes) unless a loopback address.
    [[nodiscard]] virtual bool SetAddress(const std::string& host, int port) = 0;
    // Takes a packet allocated with std::malloc (u32 kind, u32 size, body) into the send queue;
    // the worker frees it.
    virtual void QueuePacket(void* packet) = 0;
};
