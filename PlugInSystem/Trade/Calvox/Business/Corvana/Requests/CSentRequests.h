#pragma once

// Which channel each request went out on, so that a cancel reaches that channel and no other:
// after an account switch the current channel is another one, which would miss the request or
// cancel a request of its own that happens to carry the same id (every channel counts its ids
// from 1). The manager never sees a request end, so the memory is bounded: the oldest entries
// go first, and a released channel takes its entries with it. UI thread.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <utility>

class IKyvernHelper;

class CSentRequests {
public:
    // Far more requests than windows ever keep outstanding at once; an entry this old belongs
    // to a request that was answered long ago.
    static constexpr std::size_t kCapacity = 4096;

    // A later request with the same id (from another channel) takes the entry over: callers
    // hold the id of their latest request.
    void Remember(unsigned requestId, IKyvernHelper* channel);
    // The channel of the id, forgotten with it; null when unknown.
    [[nodiscard]] IKyvernHelper* Take(unsigned requestId);
    void ForgetChannel(const IKyvernHelper* channel);

    [[nodiscard]] std::size_t Size() const { return m_channels.size(); }

private:
    struct SEntry {
        IKyvernHelper* channel;
        std::uint64_t serial;  // which remembering this is; the age list may hold older ones
    };

    std::unordered_map<unsigned, SEntry> m_channels;
    std::deque<std::pair<unsigned, std::uint64_t>> m_ages;  // oldest first
    std::uint64_t m_serial = 0;
};
