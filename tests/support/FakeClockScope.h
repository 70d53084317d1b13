#pragma once

// Installs a fake clock for one test and puts the real one back afterwards.
#include "Platform/Clock.h"
#include "Platform/FakeClock.h"

class FakeClockScope {
public:
    FakeClockScope() { plat::SetClock(&m_clock); }
    ~FakeClockScope() { plat::SetClock(nullptr); }
    FakeClockScope(const FakeClockScope&) = delete;
    FakeClockScope& operator=(const FakeClockScope&) = delete;

    FakeClock& Clock() { return m_clock; }
    void Advance(std::uint64_t ms) { m_clock.Advance(ms); }

private:
    FakeClock m_clock;
};
