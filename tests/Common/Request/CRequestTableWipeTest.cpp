// The request table's copies of a password are wiped before their memory goes back to the
// heap. This binary's operator delete looks, while a test watches, at every block it frees for
// the password's characters. Under a sanitizer, whose runtime owns the heap, it is not built.
#include "Common/Request/CRequestTable.h"
#include "Common/Utility/SecureWipe.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define CALVOX_HEAP_OF_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CALVOX_HEAP_OF_SANITIZER 1
#endif

namespace {

std::atomic<const char*> g_watched{nullptr};
std::atomic<int> g_freedWithSecret{0};

// Only the replaced global delete calls it: a sanitizer keeps its own heap and its build has no caller.
[[maybe_unused]] void LookAtFreedBlock(void* block) noexcept
{
    const char* secret = g_watched.load();
    if (block == nullptr || secret == nullptr)
        return;
    const std::size_t length = std::strlen(secret);
    const std::size_t size = malloc_usable_size(block);
    if (size >= length && memmem(block, size, secret, length) != nullptr)
        ++g_freedWithSecret;
}

}  // namespace

#ifndef CALVOX_HEAP_OF_SANITIZER
void* operator new(std::size_t size)
{
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void operator delete(void* block) noexcept
{
    LookAtFreedBlock(block);
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    operator delete(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    operator delete(block);
}
#endif

namespace {

// A password long enough for a heap buffer of its own and one short enough to live inside a
// string object (in the table's row buffers), each in a row as a password change sends it.
TEST(RequestTableWipe, NoFreedBlockKeepsAPasswordTheTableHeld)
{
#ifdef CALVOX_HEAP_OF_SANITIZER
    GTEST_SKIP() << "the sanitizer's runtime owns the heap";
#else
    for (const char* secret : {"Pw-0123456789-abcdefghij", "Pw-9876"}) {
        SCOPED_TRACE(secret);
        g_freedWithSecret = 0;
        g_watched = secret;
        {
            CRequestTable table("410302");
            for (int row = 0; row < 40; ++row) {  // rows enough for the buffers to grow
                table.BeginRow();
                table.AddField("fundid", "880001");
                table.AddField("oldpwd", secret);
                table.AddField("newpwd", secret);
                table.EndRow();
            }
            std::string text = table.BuildRequestText();
            EXPECT_NE(text.find(secret), std::string::npos);
            SecureWipe(text.data(), text.size());  // the caller's copy, wiped as a sender does
        }
        g_watched = nullptr;
        EXPECT_EQ(g_freedWithSecret.load(), 0);
    }
#endif
}

}  // namespace
