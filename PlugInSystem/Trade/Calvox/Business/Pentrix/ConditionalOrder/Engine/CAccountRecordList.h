#pragma once

// Fixed-size account records laid end to end behind room for the head of the packet that
// carries them to the market-data client, so that packet is made of the list's own bytes: a
// transfer writes each record once and holds it once. (A copy of 10,000 trades into their
// packet doubled a transfer's memory, and the two blocks, freed together, were handed back to
// the system and faulted in again by the next transfer.)
//
// Item is a block of bytes (std::array<BYTE, N>); the records are objects in the one buffer.
#include "Platform/Win32Types.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// The allocator of a byte buffer whose growth leaves the new bytes as they are, where
// std::vector<BYTE> zeroes them: a list its builder writes whole is not zeroed first.
template <typename T> struct SUninitialisedAllocator : std::allocator<T> {
    template <typename U> struct rebind {
        using other = SUninitialisedAllocator<U>;
    };
    using std::allocator<T>::allocator;
    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using CPacketBytes = std::vector<BYTE, SUninitialisedAllocator<BYTE>>;

template <typename Item, std::size_t HeadRoom> class CAccountRecordList {
public:
    using value_type = Item;

    CAccountRecordList() = default;
    CAccountRecordList(std::initializer_list<Item> items)
    {
        reserve(items.size());
        for (const Item& item : items)
            push_back(item);
    }

    [[nodiscard]] std::size_t size() const noexcept
    {
        return m_bytes.empty() ? 0 : (m_bytes.size() - HeadRoom) / sizeof(Item);
    }
    [[nodiscard]] bool empty() const noexcept { return size() == 0; }

    void reserve(std::size_t count) { m_bytes.reserve(HeadRoom + count * sizeof(Item)); }
    // New records are all zeros.
    void resize(std::size_t count)
    {
        const std::size_t old = m_bytes.size();
        m_bytes.resize(count == 0 ? 0 : HeadRoom + count * sizeof(Item));
        if (m_bytes.size() > old)
            std::memset(m_bytes.data() + old, 0, m_bytes.size() - old);
    }
    // count records in place of the list's, their bytes as they are: the caller writes every
    // byte of every one. The head room is zeros.
    void ResizeUnwritten(std::size_t count)
    {
        m_bytes.clear();
        m_bytes.resize(count == 0 ? 0 : HeadRoom + count * sizeof(Item));
        if (count != 0)
            std::memset(m_bytes.data(), 0, HeadRoom);
    }
    Item& emplace_back()
    {
        resize(size() + 1);
        return (*this)[size() - 1];
    }
    void push_back(const Item& item) { emplace_back() = item; }

    [[nodiscard]] Item& operator[](std::size_t i) noexcept { return *At(i); }
    [[nodiscard]] const Item& operator[](std::size_t i) const noexcept { return *At(i); }
    [[nodiscard]] Item* begin() noexcept { return At(0); }
    [[nodiscard]] Item* end() noexcept { return At(size()); }
    [[nodiscard]] const Item* begin() const noexcept { return At(0); }
    [[nodiscard]] const Item* end() const noexcept { return At(size()); }

    // The head room (zeros) and the records, for the packet; the list is left empty.
    [[nodiscard]] CPacketBytes TakePacket() && { return std::exchange(m_bytes, {}); }

private:
    // The byte buffer holds the records, each an object of bytes there.
    Item* At(std::size_t i) noexcept
    {
        return m_bytes.empty() ? nullptr : std::launder(reinterpret_cast<Item*>(m_bytes.data() + HeadRoom)) + i;
    }
    const Item* At(std::size_t i) const noexcept
    {
        return m_bytes.empty() ? nullptr : std::launder(reinterpret_cast<const Item*>(m_bytes.data() + HeadRoom)) + i;
    }

    CPacketBytes m_bytes;  // empty, or the head room and the records
};
