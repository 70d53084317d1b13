#pragma once

// A growable byte buffer that reserves room at its end. It grows by a fixed step, or, with
// the grow-by-capacity flag, by its current capacity once that has reached the step, so a
// buffer that is filled piece by piece is copied only a few times.
#include <cstddef>

class CByteBuffer {
public:
    // Growth step used when the constructor is given 0 (or less).
    static constexpr int kDefaultGrowBy = 1000;

    CByteBuffer(int growBy, int growByCurrentSize);
    ~CByteBuffer();
    CByteBuffer(const CByteBuffer&) = delete;
    CByteBuffer& operator=(const CByteBuffer&) = delete;

    // n bytes reserved at the end (zero-filled when zero is set); the length grows by n.
    [[nodiscard]] unsigned char* Append(unsigned n, bool zero);
    // Length 0. The block is freed when keepLimit is below the capacity; otherwise the used
    // bytes are wiped when wipe is set.
    void Reset(unsigned keepLimit, bool wipe);
    void Free();

    [[nodiscard]] unsigned char* GetData() { return m_data; }
    [[nodiscard]] const unsigned char* GetData() const { return m_data; }
    [[nodiscard]] std::size_t GetLength() const { return m_length; }
    [[nodiscard]] std::size_t GetCapacity() const { return m_capacity; }

private:
    std::size_t m_growBy;
    unsigned char* m_data = nullptr;
    std::size_t m_capacity = 0;
    std::size_t m_length = 0;
    int m_growByCurrentSize;
};
