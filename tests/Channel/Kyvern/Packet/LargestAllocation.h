#pragma once

// Notes the largest single allocation made while one is alive, on any thread: a test shows
// that a size taken from a peer's word never sized a buffer before the data bore it out.
// Linking this file replaces the global operator new of the test program.
#include <cstddef>

class LargestAllocation {
public:
    LargestAllocation();
    ~LargestAllocation();
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    [[nodiscard]] std::size_t Bytes() const;
};
