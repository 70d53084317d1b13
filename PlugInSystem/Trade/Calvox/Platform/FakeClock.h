#pragma once

// A clock that stands still until told to move: time-outs, timers and waits are tested
// without sleeping. Advance wakes every thread that has windows or waits, and delivers the
// calling thread's due timers before it returns.
#include "Platform/IClock.h"
#include "Platform/PlatformApi.h"

#include <atomic>
#include <mutex>

class PLATFORM_API FakeClock final : public IClock {
public:
    explicit FakeClock(std::uint64_t startTick = 1'000'000);
    ~FakeClock() override;

    [[nodiscard]] std::uint64_t TickMs() const override { return m_tick.load(); }
    [[nodiscard]] SYSTEMTIME LocalTime() const override;
    [[nodiscard]] bool IsReal() const override { return false; }

    // any thread; the local time moves along with the tick.
    void Advance(std::uint64_t ms);
    void SetLocalTime(const SYSTEMTIME& time);

private:
    std::atomic<std::uint64_t> m_tick;
    mutable std::mutex m_mutex;
    SYSTEMTIME m_base{};  // local time at m_baseTick
    std::uint64_t m_baseTick = 0;
};
