#include "LargestAllocation.h"

#include "support/SanitizerAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_watching{false};
std::atomic<std::size_t> g_largest{0};

void Note(std::size_t size)
{
    if (!g_watching.load(std::memory_order_relaxed))
        return;
    std::size_t seen = g_largest.load(std::memory_order_relaxed);
    while (size > seen && !g_largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {}
}

}  // namespace

LargestAllocation::LargestAllocation()
{
    g_largest = 0;
    g_watching = true;
}

LargestAllocation::~LargestAllocation()
{
    g_watching = false;
}

std::size_t LargestAllocation::Bytes() const
{
    return g_largest.load();
}

#if defined(CALVOX_SANITIZER_ALLOCATOR)

// A sanitizer brings its own operator new (ThreadSanitizer's cannot be replaced at all), and
// tells every allocation to a hook instead.
#include <sanitizer/allocator_interface.h>

namespace {

void OnAllocation(const volatile void*, std::size_t size)
{
    Note(size);
}

void OnRelease(const volatile void*) {}

[[maybe_unused]] const int g_hooked = __sanitizer_install_malloc_and_free_hooks(&OnAllocation, &OnRelease);

}  // namespace

#else

// Every form is replaced, not only the one the standard library's others call, so that a new
// of one kind is never freed by a delete of another.
void* operator new(std::size_t size)
{
    Note(size);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    Note(size);
    return std::malloc(size == 0 ? 1 : size);
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

#endif
