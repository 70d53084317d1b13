#pragma once

// The position of a virtual operation in its class's table, from a pointer to it. Other
// deliverables call our interfaces by position, so tests pin the positions down. Under the
// Itanium C++ ABI (g++ and clang on Linux) a pointer to a virtual member holds 1 plus the
// operation's byte offset in the table.
#include <cstddef>
#include <cstdint>
#include <cstring>

template <class Member> std::ptrdiff_t VirtualSlot(Member member)
{
    static_assert(sizeof(Member) == 2 * sizeof(std::uintptr_t), "an Itanium pointer to member");
    std::uintptr_t words[2];
    std::memcpy(words, &member, sizeof words);
    if ((words[0] & 1u) == 0)
        return -1;  // not virtual
    return static_cast<std::ptrdiff_t>((words[0] - 1) / sizeof(void*));
}
