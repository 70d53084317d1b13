#pragma once

// An allocator whose resize leaves new elements of plain types uninitialised. The grid of an
// answer table is a large array that the parser fills entry by entry; zeroing it first would
// cost as much as a pass over the answer.
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

template <class T> class CNoInitAllocator : public std::allocator<T> {
public:
    using value_type = T;

    template <class U> struct rebind {
        using other = CNoInitAllocator<U>;
    };

    CNoInitAllocator() noexcept = default;
    template <class U> CNoInitAllocator(const CNoInitAllocator<U>& other) noexcept : std::allocator<T>(other) {}

    template <class U> void construct(U* p) noexcept(noexcept(::new (static_cast<void*>(p)) U))
    {
        ::new (static_cast<void*>(p)) U;  // default-initialised: no zeroing for plain types
    }

    template <class U, class... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Offsets of the cells of an answer table into its text blocks.
using CCellOffsets = std::vector<std::uint32_t, CNoInitAllocator<std::uint32_t>>;
