#pragma once

// The conditional-order view as the bridge sees it: it records what is queued on it (from
// any thread) and when its pending requests are dropped.
#include "Business/Pentrix/Shared/IConditionalOrderView.h"
#include "Platform/CWnd.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct QueuedZeltPacket {
    DWORD idLow = 0;
    DWORD idHigh = 0;
    std::vector<BYTE> bytes;
    bool operator==(const QueuedZeltPacket&) const = default;
};

class FakeConditionalOrderView final : public IConditionalOrderView {
public:
    ~FakeConditionalOrderView() = default;

    HWND ConditionalOrderHwnd() const override { return window.GetSafeHwnd(); }
    void PostZeltClientPacket(DWORD idLow, DWORD idHigh, std::span<const BYTE> packet) override
    {
        std::lock_guard lock(mutex);
        queued.push_back({idLow, idHigh, {packet.begin(), packet.end()}});
        events.push_back("queue");
    }
    void CancelPendingRequests() override
    {
        std::lock_guard lock(mutex);
        events.push_back("cancel");
        cancelThread = std::this_thread::get_id();
    }

    std::mutex mutex;
    std::vector<QueuedZeltPacket> queued;
    std::vector<std::string> events;
    std::thread::id cancelThread;
    CWnd window;  // made by the test when the view is to have a window
};
