#pragma once

// Packets from the market-data client, which the central plug-in's link receives, on their
// way to the conditional-order view: the link calls in from its own thread, the bridge makes
// sure the view's window exists where a kind asks for it and queues the packet with the fund
// account id on the open view. It also keeps the client's last version record.
#include "Business/Pentrix/Shared/ZeltClientPackets.h"
#include "Platform/Win32Types.h"

#include <array>
#include <functional>
#include <mutex>
#include <span>

class IConditionalOrderView;

class CZeltClientBridge {
public:
    // Window work the bridge needs done on the UI thread; both calls return when it is done.
    struct SUiThreadCalls {
        std::function<bool()> ensureConditionalOrderWindow;  // false: no main window to open it in
        std::function<void()> cancelPendingRequests;         // on the open view, if any
    };
    explicit CZeltClientBridge(SUiThreadCalls ui);

    // UI thread: the open view, or null.
    void SetView(IConditionalOrderView* view);
    [[nodiscard]] IConditionalOrderView* View() const;

    // The link's thread: 1 when the packet was taken (queued or not), 0 when it was dropped.
    // Kinds 8040 and 8150: queued when the u32 at byte 32 is non-zero.
    [[nodiscard]] int PostClientPacket(DWORD idLow, DWORD idHigh, const BYTE* packet);
    // Kind 8050: a new notice carrying the value.
    [[nodiscard]] int PostValueNotice(DWORD idLow, DWORD idHigh, DWORD value);
    // Kind 8130: a new empty notice.
    [[nodiscard]] int PostQueryNotice(DWORD idLow, DWORD idHigh);
    // Kinds 8200, 8201, 8202; any other kind is taken and not queued.
    [[nodiscard]] int PostCommandPacket(DWORD idLow, DWORD idHigh, const BYTE* packet);
    // Kind 8030: keeps a copy of the 126-byte record; 0 for none.
    [[nodiscard]] int StoreVersionInfo(const BYTE* record);

    // any thread
    [[nodiscard]] std::array<BYTE, kZeltVersionPacketSize> VersionRecord() const;

private:
    // The link's thread: hands the packet (its head's size long) to the open view, if any.
    void Queue(DWORD idLow, DWORD idHigh, const BYTE* packet);
    void Queue(DWORD idLow, DWORD idHigh, std::span<const BYTE> packet);

    SUiThreadCalls m_ui;
    // The view registers and leaves on the UI thread while the link queues on its own; the
    // lock keeps a closing view from being called after it left.
    mutable std::mutex m_viewMutex;
    IConditionalOrderView* m_view = nullptr;
    mutable std::mutex m_versionMutex;
    std::array<BYTE, kZeltVersionPacketSize> m_version{};
};
