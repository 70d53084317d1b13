#pragma once

// The option bytes of one policy record. The blocks of a record as the client writes them (and
// the server gives them back) take a few hundred bytes, so they are held inside the record up to
// kInlineBytes and only a longer run (the server takes up to 51,200 bytes) goes to the heap:
// reading a page of records makes no allocation per record. Used as a byte vector: contiguous,
// its iterators are pointers, and it is a range a std::span takes.
#include "Platform/Win32Types.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <span>

class CPolicyOptionBytes {
public:
    static constexpr std::size_t kInlineBytes = 256;

    CPolicyOptionBytes() = default;
    explicit CPolicyOptionBytes(std::span<const BYTE> bytes) { assign(bytes.begin(), bytes.end()); }
    CPolicyOptionBytes(const CPolicyOptionBytes& other) : CPolicyOptionBytes(std::span<const BYTE>(other)) {}
    CPolicyOptionBytes(CPolicyOptionBytes&& other) noexcept { TakeFrom(other); }
    CPolicyOptionBytes& operator=(const CPolicyOptionBytes& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    CPolicyOptionBytes& operator=(CPolicyOptionBytes&& other) noexcept
    {
        if (this != &other) {
            m_heap.reset();
            TakeFrom(other);
        }
        return *this;
    }
    CPolicyOptionBytes& operator=(std::span<const BYTE> bytes)
    {
        assign(bytes.begin(), bytes.end());
        return *this;
    }

    [[nodiscard]] BYTE* data() { return m_heap ? m_heap.get() : m_inline; }
    [[nodiscard]] const BYTE* data() const { return m_heap ? m_heap.get() : m_inline; }
    [[nodiscard]] std::size_t size() const { return m_size; }
    [[nodiscard]] bool empty() const { return m_size == 0; }
    [[nodiscard]] BYTE* begin() { return data(); }
    [[nodiscard]] BYTE* end() { return data() + m_size; }
    [[nodiscard]] const BYTE* begin() const { return data(); }
    [[nodiscard]] const BYTE* end() const { return data() + m_size; }
    [[nodiscard]] BYTE& operator[](std::size_t i) { return data()[i]; }
    [[nodiscard]] const BYTE& operator[](std::size_t i) const { return data()[i]; }

    // The source must not be these bytes themselves.
    template <std::forward_iterator It> void assign(It first, It last)
    {
        const auto count = static_cast<std::size_t>(std::distance(first, last));
        m_size = 0;
        Reserve(count);
        std::copy(first, last, data());
        m_size = count;
    }
    void assign(std::size_t count, BYTE value)
    {
        m_size = 0;
        Reserve(count);
        std::fill_n(data(), count, value);
        m_size = count;
    }
    // The source must not be these bytes themselves.
    template <std::forward_iterator It> BYTE* insert(const BYTE* at, It first, It last)
    {
        const auto offset = static_cast<std::size_t>(at - data());
        const auto count = static_cast<std::size_t>(std::distance(first, last));
        Reserve(m_size + count);
        BYTE* const place = data() + offset;
        std::memmove(place + count, place, m_size - offset);
        std::copy(first, last, place);
        m_size += count;
        return place;
    }
    void resize(std::size_t count, BYTE value = 0)
    {
        Reserve(count);
        if (count > m_size)
            std::fill(data() + m_size, data() + count, value);
        m_size = count;
    }
    void push_back(BYTE value) { resize(m_size + 1, value); }
    void pop_back() { --m_size; }
    void clear() { m_size = 0; }

    bool operator==(const CPolicyOptionBytes& other) const { return std::ranges::equal(*this, other); }

private:
    // Room for count bytes, the bytes held kept; the heap grows by half again at least.
    void Reserve(std::size_t count)
    {
        if (count <= m_capacity)
            return;
        const std::size_t capacity = std::max(count, m_capacity + m_capacity / 2);
        auto heap = std::make_unique_for_overwrite<BYTE[]>(capacity);
        std::memcpy(heap.get(), data(), m_size);
        m_heap = std::move(heap);
        m_capacity = capacity;
    }

    void TakeFrom(CPolicyOptionBytes& other)
    {
        if (other.m_heap) {
            m_heap = std::move(other.m_heap);
            m_capacity = other.m_capacity;
        } else {
            std::memcpy(m_inline, other.m_inline, other.m_size);
            m_capacity = kInlineBytes;
        }
        m_size = other.m_size;
        other.m_size = 0;
        other.m_capacity = kInlineBytes;
    }

    std::size_t m_size = 0;
    std::size_t m_capacity = kInlineBytes;
    std::unique_ptr<BYTE[]> m_heap;  // the bytes when they outgrow m_inline
    BYTE m_inline[kInlineBytes];
};
