#pragma once

// The central plug-in as far as the market-data client's requests need it: the logged-in
// channel, the system status and the link to the client, which writes each packet on the
// link's socket.
#include "Business/Pentrix/EndToEnd/PolicyChannelManager.h"
#include "Common/Records/SSystemStatusInfo.h"
#include "Common/Utility/LittleEndian.h"
#include "peers/MarketDataClient/CMarketDataClientPeer.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

class CClientLinkManager final : public CPolicyChannelManager {
public:
    CClientLinkManager(CKyvernHelper& helper, int linkFd, std::int32_t systemDate)
        : CPolicyChannelManager(helper), m_fd(linkFd), m_status{systemDate, systemDate, '0', 0, {}, 93005}
    {
    }
    SSystemStatusInfo* GetSystemStatus() override { return &m_status; }
    BOOL SendToZeltClient(void* packet) override
    {
        const auto* bytes = static_cast<const BYTE*>(packet);
        sentKinds.push_back(le::Get32(bytes));
        const bool sent = peers::WriteAll(m_fd, bytes, le::Get32(bytes + 4));
        std::free(packet);
        return sent ? TRUE : FALSE;
    }

    // UI thread: the kinds written, in order. A wait on the client's side alone would not be
    // woken when the stand-in's thread records the packet.
    std::vector<DWORD> sentKinds;

private:
    int m_fd;
    SSystemStatusInfo m_status;
};
