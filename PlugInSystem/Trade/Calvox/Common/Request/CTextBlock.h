#pragma once

// One large block of cell texts of a parsed answer. Cells are '\0'-terminated texts inside it;
// byte 0 is always '\0' so that offset 0 reads as an empty cell.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

class CTextBlock {
public:
    // Zero bytes that follow the block's Size() bytes in its memory, so that a reader may load
    // this many bytes at once from any place inside the block (a cell's start, 16 bytes in one
    // vector register) without passing the end of the memory.
    static constexpr std::size_t kReadAhead = 16;

    CTextBlock() = default;
    ~CTextBlock() { std::free(m_data); }
    CTextBlock(CTextBlock&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0))
    {
    }
    CTextBlock& operator=(CTextBlock&& other) noexcept
    {
        if (this != &other) {
            std::free(m_data);
            m_data = std::exchange(other.m_data, nullptr);
            m_size = std::exchange(other.m_size, 0);
        }
        return *this;
    }
    CTextBlock(const CTextBlock&) = delete;
    CTextBlock& operator=(const CTextBlock&) = delete;

    // False when the memory is not there; the block is then empty.
    [[nodiscard]] bool Allocate(std::size_t bytes) noexcept
    {
        std::free(m_data);
        m_data = static_cast<char*>(std::malloc(bytes + kReadAhead));
        m_size = m_data != nullptr ? bytes : 0;
        if (m_data != nullptr)
            std::memset(m_data + bytes, 0, kReadAhead);
        return m_data != nullptr;
    }

    // Changes the size, keeping the first bytes; false (block unchanged) when memory is short.
    // Only done before any cell pointer into the block has been handed out.
    [[nodiscard]] bool Resize(std::size_t bytes) noexcept
    {
        char* data = static_cast<char*>(std::realloc(m_data, bytes + kReadAhead));
        if (data == nullptr)
            return false;
        m_data = data;
        m_size = bytes;
        std::memset(m_data + bytes, 0, kReadAhead);
        return true;
    }

    [[nodiscard]] char* Data() noexcept { return m_data; }
    [[nodiscard]] const char* Data() const noexcept { return m_data; }
    [[nodiscard]] std::size_t Size() const noexcept { return m_size; }

private:
    char* m_data = nullptr;
    std::size_t m_size = 0;
};
