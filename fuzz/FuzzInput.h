#pragma once

// Reads a fuzz input as a script: every take consumes bytes from the front, and past the end
// every take gives zeros or nothing, so that any input is a valid script and a mutation of one
// field shifts no other field it did not have to.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

class CFuzzInput {
public:
    CFuzzInput(const std::uint8_t* data, std::size_t size) : m_bytes(data, size) {}

    [[nodiscard]] bool Empty() const { return m_bytes.empty(); }
    [[nodiscard]] std::size_t Left() const { return m_bytes.size(); }

    std::uint8_t Byte() { return static_cast<std::uint8_t>(Number(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Number(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Number(4)); }

    // At most n bytes.
    std::span<const std::uint8_t> Bytes(std::size_t n)
    {
        const auto taken = m_bytes.first(std::min(n, m_bytes.size()));
        m_bytes = m_bytes.subspan(taken.size());
        return taken;
    }
    // A piece whose length (at most limit) comes first as a 16-bit number.
    std::span<const std::uint8_t> Chunk(std::size_t limit = 0xFFFF) { return Bytes(U16() % (limit + 1)); }
    std::span<const std::uint8_t> Rest() { return Bytes(m_bytes.size()); }

    static std::string_view Text(std::span<const std::uint8_t> bytes)
    {
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }

private:
    // Little-endian, like the formats under test.
    std::uint64_t Number(std::size_t width)
    {
        std::uint64_t value = 0;
        const auto bytes = Bytes(width);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
        return value;
    }

    std::span<const std::uint8_t> m_bytes;
};

// A property the target checks beyond "no crash": a failure aborts, which both the fuzzer and
// the corpus replay report as a finding, with the condition and the place.
#define CALVOX_FUZZ_CHECK(condition)                                                                                   \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);                   \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)
