#pragma once

// Where an address lies, for the crash report: the file mapped there (from /proc/self/maps)
// and the section of that file's image that holds it, counted as the file's section table
// counts (the first real section is 1). Only system calls and fixed buffers, so it can run
// after a fault.
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kCrashPathCapacity = 4096;

struct CrashModulePosition {
    // The path of the file mapped at the address; empty for memory of no file.
    char path[kCrashPathCapacity] = {};
    // 0 when no section holds the address (offset is then the address itself).
    unsigned section = 0;
    std::uint64_t offset = 0;
};

class CCrashModuleMap {
public:
    // Fills position for address; false (section 0, the address as offset, no path) when no
    // file is mapped there.
    static bool Locate(std::uintptr_t address, CrashModulePosition& position);

    // The section holding a load address of an image whose first mapping starts at base.
    // False when the file's headers cannot be read or no section holds it.
    static bool FindSection(const char* path, std::uintptr_t base, std::uintptr_t address, unsigned& section,
                            std::uint64_t& offset);
};
