#pragma once

// What the tests of the market-data client's requests share: the client's packets, and a
// manager that records the requests sent for it and every packet handed back to it.
#include "Business/Pentrix/ConditionalOrder/ClientLink/ClientRequestChecks.h"
#include "Business/Pentrix/ConditionalOrder/ClientLink/TransferPackets.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgQORBRequestMsg.h"
#include "Common/Records/SSystemStatusInfo.h"
#include "Common/ReqData/ReqDataTestKit.h"
#include "Common/Utility/LittleEndian.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace client_link_test {

// size: at least the 8-byte head.
inline std::vector<BYTE> Packet(DWORD kind, std::size_t size)
{
    std::vector<BYTE> packet(size, 0);
    le::Put32(packet.data(), kind);
    le::Put32(packet.data() + 4, static_cast<DWORD>(size));
    return packet;
}

inline std::vector<BYTE> RunStart(DWORD count)
{
    std::vector<BYTE> packet = Packet(transfer_kind::kRunStart, 12);
    le::Put32(packet.data() + 8, count);
    return packet;
}

inline std::vector<BYTE> Request(BYTE number, BYTE timeout, DWORD kind, const std::vector<BYTE>& body)
{
    std::vector<BYTE> packet = Packet(transfer_kind::kRequest, kRequestHeadSize + body.size());
    packet[8] = number;
    packet[9] = timeout;
    le::Put32(packet.data() + 10, static_cast<DWORD>(body.size()));
    le::Put32(packet.data() + 14, kind);
    std::copy(body.begin(), body.end(), packet.begin() + kRequestHeadSize);
    return packet;
}

// A text query as the client sends it, with a head of its own that must not go out.
inline std::vector<BYTE> TextBody(const std::string& text)
{
    std::vector<BYTE> body = MakeTextRequestBuffer(text);
    std::fill_n(body.begin(), kBizHeadFieldsSize, BYTE{'X'});
    return body;
}

struct SentForClient {
    unsigned id = 0;
    int code = 0;
    std::vector<BYTE> body;
    HWND reply{};
    int timeout = 0;
};

class ClientPeerManager final : public reqdata_test::ScriptedManager {
public:
    std::vector<SentForClient> requests;
    std::vector<std::vector<BYTE>> toClient;
    std::function<void(const SentForClient&)> onRequest;
    SSystemStatusInfo status{20261215, 20261215, '0', 0, {}, 93005};

    BOOL SendRequest(unsigned* id, int code, const void* buffer, unsigned length, HWND reply, int timeout) override
    {
        const auto* bytes = static_cast<const BYTE*>(buffer);
        *id = ++m_next;
        requests.push_back({*id, code, {bytes, bytes + length}, reply, timeout});
        if (onRequest)
            onRequest(requests.back());
        return TRUE;
    }
    BOOL SendToZeltClient(void* packet) override
    {
        const auto* bytes = static_cast<const BYTE*>(packet);
        toClient.emplace_back(bytes, bytes + le::Get32(bytes + 4));
        std::free(packet);
        return TRUE;
    }
    void FillRequestHeader(char* buffer, const void*) override { std::memcpy(buffer + 8, "0102", 4); }
    SSystemStatusInfo* GetSystemStatus() override { return &status; }

    [[nodiscard]] std::vector<DWORD> ClientKinds() const
    {
        std::vector<DWORD> kinds;
        for (const auto& packet : toClient)
            kinds.push_back(le::Get32(packet.data()));
        return kinds;
    }

private:
    unsigned m_next = 500;
};

// The user and the client as the view would reach them: messages answered from a script (IDOK
// when it runs out), each message and notice logged.
class RecordingUi final : public IClientRequestUi {
public:
    int ShowRequestMessage(int mode, const std::string& text, const std::string& title) override
    {
        log.push_back("box" + std::to_string(mode) + ":" + title + ":" + text);
        if (answers.empty())
            return IDOK;
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    void NotifyClientText(const std::string& text) override { log.push_back("8010:" + text); }
    // As the view does: the open message is closed.
    void CloseRequestMessage() override
    {
        ++closedMessages;
        CDlgQORBRequestMsg::CloseOpen();
    }

    std::vector<std::string> log;
    std::vector<int> answers;
    int closedMessages = 0;
};

}  // namespace client_link_test
