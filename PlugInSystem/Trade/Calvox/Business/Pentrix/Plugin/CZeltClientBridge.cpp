#include "Business/Pentrix/Plugin/CZeltClientBridge.h"

#include "Business/Pentrix/Shared/IConditionalOrderView.h"
#include "Common/Utility/LittleEndian.h"

#include <cstring>

namespace {

// Packets of kind 8040 and 8150 carry a u32 at byte 32; zero means there is nothing for the
// view in them.
constexpr std::size_t kClientPacketContentOffset = 32;
// A packet of kind 8202 with a non-zero byte 8 makes the view drop its pending requests.
constexpr std::size_t kCancelFlagOffset = 8;

}  // namespace

CZeltClientBridge::CZeltClientBridge(SUiThreadCalls ui) : m_ui(std::move(ui)) {}

void CZeltClientBridge::SetView(IConditionalOrderView* view)
{
    std::lock_guard lock(m_viewMutex);
    m_view = view;
}

IConditionalOrderView* CZeltClientBridge::View() const
{
    std::lock_guard lock(m_viewMutex);
    return m_view;
}

int CZeltClientBridge::PostClientPacket(DWORD idLow, DWORD idHigh, const BYTE* packet)
{
    if (packet == nullptr || !m_ui.ensureConditionalOrderWindow())
        return 0;
    const SZeltPacketHead head = ReadZeltPacketHead(packet);
    // A packet too short to hold the u32 is read as holding zero rather than read past.
    if (head.size >= kClientPacketContentOffset + 4 && le::Get32(packet + kClientPacketContentOffset) != 0)
        Queue(idLow, idHigh, packet);
    return 1;
}

int CZeltClientBridge::PostValueNotice(DWORD idLow, DWORD idHigh, DWORD value)
{
    if (!m_ui.ensureConditionalOrderWindow())
        return 0;
    Queue(idLow, idHigh, BuildValueNoticePacket(value));
    return 1;
}

int CZeltClientBridge::PostQueryNotice(DWORD idLow, DWORD idHigh)
{
    if (!m_ui.ensureConditionalOrderWindow())
        return 0;
    Queue(idLow, idHigh, BuildQueryNoticePacket());
    return 1;
}

int CZeltClientBridge::PostCommandPacket(DWORD idLow, DWORD idHigh, const BYTE* packet)
{
    if (packet == nullptr)
        return 0;
    const SZeltPacketHead head = ReadZeltPacketHead(packet);
    switch (head.kind) {
    case zelt_kind::kCommand:
        if (!m_ui.ensureConditionalOrderWindow())
            return 0;
        break;
    case zelt_kind::kCommandNoWindow: break;
    case zelt_kind::kCommandCancel:
        if (head.size > kCancelFlagOffset && packet[kCancelFlagOffset] != 0)
            m_ui.cancelPendingRequests();
        break;
    default: return 1;
    }
    Queue(idLow, idHigh, packet);
    return 1;
}

int CZeltClientBridge::StoreVersionInfo(const BYTE* record)
{
    if (record == nullptr)
        return 0;
    std::lock_guard lock(m_versionMutex);
    std::memcpy(m_version.data(), record, m_version.size());
    return 1;
}

std::array<BYTE, kZeltVersionPacketSize> CZeltClientBridge::VersionRecord() const
{
    std::lock_guard lock(m_versionMutex);
    return m_version;
}

void CZeltClientBridge::Queue(DWORD idLow, DWORD idHigh, const BYTE* packet)
{
    const SZeltPacketHead head = ReadZeltPacketHead(packet);
    // A size that does not even cover the head is no packet the view could read.
    if (head.size < kZeltPacketHeadSize)
        return;
    Queue(idLow, idHigh, std::span<const BYTE>(packet, head.size));
}

void CZeltClientBridge::Queue(DWORD idLow, DWORD idHigh, std::span<const BYTE> packet)
{
    std::lock_guard lock(m_viewMutex);
    if (m_view != nullptr)
        m_view->PostZeltClientPacket(idLow, idHigh, packet);
}
