/*
 * A test sets the answers of FakeSession through its public fields, and the link reads them
 * through the IZeltLinkSession methods, including the bridge pointer it then posts to.
 * RecordingBridge turns posts into BridgeCall entries that Add() appends in call order. Both lists
 * are filled under a mutex and read back as copies through Notices() and Calls(), so a test can
 * look while the worker is still running.
 */
#pragma once

// Stand-ins for the trading session and the stock plug-in's bridge that the market-data link
// calls from its worker thread; both record what they were told.
#include "Business/Corvana/MarketLink/IZeltLinkSession.h"
#include "Common/Interfaces/ITrade2ZeltClientManager2.h"
#include "Common/Records/ZeltPacketHead.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace zelt_test {

class FakeSession final : public IZeltLinkSession {
public:
    bool IsLoggedIn() override { return loggedIn.load(); }
    bool IsLocked() override { return locked.load(); }
    void NotifyText(std::string_view utf8) override
    {
        std::lock_guard lock(mutex);
        notices.emplace_back(utf8);
    }
    ITrade2ZeltClientManager2* Bridge() override { return bridge; }
    std::vector<std::string> Notices()
    {
        std::lock_guard lock(mutex);
        return notices;
    }

    // Atomic because a test may flip these while the worker thread asks.
    std::atomic<bool> loggedIn{true};
    std::atomic<bool> locked{false};
    // Not owned and not guarded: set it before another thread can call Bridge(), and keep the
    // bridge alive as long as the session is used.
    ITrade2ZeltClientManager2* bridge = nullptr;
    std::mutex mutex;
    std::vector<std::string> notices;
};

struct BridgeCall {
    // Counts the interface's methods as declared below with QueryInterface as 0, so
    // PostQueryNotice is 5; 4, 8 and 9 leave no entry.
    int position = 0;
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    std::uint32_t value = 0;
    std::uint32_t kind = 0;  // of the packet handed over, 0 without one
    bool operator==(const BridgeCall&) const = default;
};

class RecordingBridge final : public ITrade2ZeltClientManager2 {
public:
    void* QueryInterface(int) override { return nullptr; }
    int PostClientPacket(std::uint32_t low, std::uint32_t high, const void* packet, void*) override
    {
        return Add({1, low, high, 0, KindOf(packet)});
    }
    int PostValueNotice(std::uint32_t low, std::uint32_t high, std::intptr_t, std::uint32_t value, void*) override
    {
        return Add({2, low, high, value, 0});
    }
    int SendVersionInfoToCalvox(const void* record, void*) override { return Add({3, 0, 0, 0, KindOf(record)}); }
    int GetCalvoxFundId(std::intptr_t, std::intptr_t) override { return 1; }
    int PostQueryNotice(std::uint32_t low, std::uint32_t high, std::intptr_t, void*) override
    {
        return Add({5, low, high, 0, 0});
    }
    int PostCommandPacket(std::uint32_t low, std::uint32_t high, std::intptr_t, const void* packet, void*) override
    {
        return Add({6, low, high, 0, KindOf(packet)});
    }
    int PostClientPacket2(std::uint32_t low, std::uint32_t high, const void* packet, void*) override
    {
        return Add({7, low, high, 0, KindOf(packet)});
    }
    int Reserved8(std::intptr_t, std::intptr_t) override { return 1; }
    void Reserved9(std::intptr_t) override {}

    std::vector<BridgeCall> Calls()
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

private:
    // Reads the head during the call, so the record does not depend on the packet living on.
    static std::uint32_t KindOf(const void* packet)
    {
        return packet == nullptr ? 0 : ReadZeltPacketHead(static_cast<const BYTE*>(packet)).kind;
    }
    int Add(const BridgeCall& call)
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(call);
        return 1;
    }
    std::mutex m_mutex;
    std::vector<BridgeCall> m_calls;
};

}  // namespace zelt_test
