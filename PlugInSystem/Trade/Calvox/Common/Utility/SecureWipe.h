#pragma once

// Wipes key material and passwords so that a freed buffer does not keep them; the compiler
// may not drop it as a dead store.
#include <cstddef>
#include <memory>

void SecureWipe(void* data, std::size_t size);

// An allocator that wipes every block before it frees it. Containers of texts that may hold a
// password use it for their strings and for their own buffers, which keep the characters of
// short strings inside the string objects (also after a move) and outlive a reallocation.
template <class T> struct WipingAllocator {
    using value_type = T;

    WipingAllocator() noexcept = default;
    template <class U> WipingAllocator(const WipingAllocator<U>&) noexcept {}

    [[nodiscard]] T* allocate(std::size_t count) { return std::allocator<T>{}.allocate(count); }
    void deallocate(T* block, std::size_t count) noexcept
    {
        SecureWipe(block, count * sizeof(T));
        std::allocator<T>{}.deallocate(block, count);
    }
    template <class U> bool operator==(const WipingAllocator<U>&) const noexcept { return true; }
};
