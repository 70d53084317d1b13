/*
 * Resolves an address of this process to a file, a section and an offset in that section. Locate
 * walks the memory map line by line, remembering where the current image begins, until a mapping
 * contains the address. FindSection then opens that file, works out from its program headers how
 * far the image was moved in memory, and searches the section table for the unmoved address. If
 * that second step fails, the path is still reported, with section 0 and the address itself as
 * offset.
 */
#include "Host/CCrashModuleMap.h"

#include "Platform/HexDigits.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Lines of /proc/self/maps are short; a longer one (a very long path) is cut and its path
// then not trusted.
constexpr std::size_t kLineCapacity = 512 + kCrashPathCapacity;
// Images have a few dozen program headers and sections; more are not read.
constexpr unsigned kMaxProgramHeaders = 128;
constexpr unsigned kMaxSections = 4096;
constexpr std::uintptr_t kPageMask = 4095;

// Succeeds only when all size bytes were read: short reads are continued, interrupted ones
// repeated, and the end of the file counts as failure, so a truncated header is not used half
// filled.
bool ReadAt(int fd, void* out, std::size_t size, std::uint64_t offset)
{
    auto* bytes = static_cast<char*>(out);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Leaves p on the first character that is no hex digit, so the caller can check the separator
// there. False means there was no digit at all.
bool ParseHex(const char*& p, std::uint64_t& value)
{
    value = 0;
    const char* start = p;
    for (int digit = plat::HexDigitValue(*p); digit >= 0; digit = plat::HexDigitValue(*++p))
        value = (value << 4) | static_cast<std::uint64_t>(digit);
    return p != start;
}

void SkipField(const char*& p)
{
    while (*p != '\0' && *p != ' ')
        ++p;
    while (*p == ' ')
        ++p;
}

// path points into the line that was parsed, so it must be copied before the next line is read
// into the same buffer.
struct MapsLine {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::uint64_t offset = 0;
    const char* path = "";
};

// start-end perms offset dev inode [path]
bool ParseMapsLine(const char* line, MapsLine& out)
{
    const char* p = line;
    if (!ParseHex(p, out.start) || *p++ != '-' || !ParseHex(p, out.end) || *p != ' ')
        return false;
    ++p;
    SkipField(p);  // perms
    if (!ParseHex(p, out.offset))
        return false;
    while (*p == ' ')
        ++p;
    SkipField(p);  // device
    SkipField(p);  // inode
    out.path = p;
    return true;
}

// Calls visit(line) for each line of /proc/self/maps until it answers true.
template <typename Visit> bool ForEachMapsLine(Visit visit)
{
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char chunk[1024];
    char line[kLineCapacity];
    std::size_t used = 0;
    bool stopped = false;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n && !stopped; ++i) {
            if (chunk[i] != '\n') {
                // One byte stays free for the terminator. Characters beyond that are dropped until
                // the line feed, so the next line still starts cleanly.
                if (used + 1 < sizeof line)
                    line[used++] = chunk[i];
                continue;
            }
            line[used] = '\0';
            used = 0;
            stopped = visit(static_cast<const char*>(line));
        }
        if (stopped)
            break;
    }
    ::close(fd);
    return stopped;
}

void CopyPath(char* out, const char* path)
{
    std::size_t i = 0;
    for (; path[i] != '\0' && i + 1 < kCrashPathCapacity; ++i)
        out[i] = path[i];
    out[i] = '\0';
}

}  // namespace

bool CCrashModuleMap::Locate(std::uintptr_t address, CrashModulePosition& position)
{
    // These are the values for an address without a file; later steps replace them only once they
    // have found something better.
    position.path[0] = '\0';
    position.section = 0;
    position.offset = address;
    // The image's base is where its first mapping (file offset 0) starts; its mappings follow
    // each other in the listing.
    std::uint64_t base = 0;
    char basePath[kCrashPathCapacity];
    basePath[0] = '\0';
    bool found = false;
    ForEachMapsLine([&](const char* text) {
        MapsLine line;
        if (!ParseMapsLine(text, line))
            return false;
        if (line.offset == 0 && line.path[0] == '/') {
            base = line.start;
            CopyPath(basePath, line.path);
        }
        if (address < line.start || address >= line.end)
            return false;
        if (line.path[0] != '/')
            return true;  // anonymous memory, a stack, the vdso: no file
        found = true;
        CopyPath(position.path, line.path);
        // The containing file's mapping at offset 0 was not the last one seen, so its base is
        // worked back from this mapping: a start of 0x7000 at file offset 0x2000 gives 0x5000.
        if (std::strcmp(basePath, line.path) != 0)
            base = line.start - line.offset;
        return true;
    });
    if (!found)
        return false;
    unsigned section = 0;
    std::uint64_t offset = 0;
    if (FindSection(position.path, static_cast<std::uintptr_t>(base), address, section, offset)) {
        position.section = section;
        position.offset = offset;
    }
    return true;
}

bool CCrashModuleMap::FindSection(const char* path, std::uintptr_t base, std::uintptr_t address, unsigned& section,
                                  std::uint64_t& offset)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool located = false;
    Elf64_Ehdr header;
    if (ReadAt(fd, &header, sizeof header, 0) && std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
        header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_phentsize == sizeof(Elf64_Phdr) &&
        header.e_shentsize == sizeof(Elf64_Shdr)) {
        // The load bias: where the image's first loaded segment sits against its link address.
        std::uint64_t firstLoad = UINT64_MAX;
        for (unsigned i = 0; i < header.e_phnum && i < kMaxProgramHeaders; ++i) {
            Elf64_Phdr program;
            if (!ReadAt(fd, &program, sizeof program, header.e_phoff + i * sizeof program))
                break;
            if (program.p_type == PT_LOAD && program.p_vaddr < firstLoad)
                firstLoad = program.p_vaddr;
        }
        if (firstLoad != UINT64_MAX) {
            // The first segment's link address is rounded down to a page because mappings start on
            // page boundaries. With base 0x7f0000000000 and firstLoad 0, address 0x7f0000001234
            // becomes link address 0x1234; a section at 0x1000 then gives offset 0x234.
            const std::uint64_t bias = base - (firstLoad & ~static_cast<std::uint64_t>(kPageMask));
            const std::uint64_t linkAddress = address - bias;
            // Entry 0 of a section table is the reserved null section, which leaves 0 free to mean
            // that no section was found.
            for (unsigned i = 1; i < header.e_shnum && i < kMaxSections && !located; ++i) {
                Elf64_Shdr s;
                if (!ReadAt(fd, &s, sizeof s, header.e_shoff + i * sizeof s))
                    break;
                // Sections that are not loaded, such as debug information, take no memory in the
                // process, and their addresses would give false matches.
                if ((s.sh_flags & SHF_ALLOC) == 0 || s.sh_addr == 0)
                    continue;
                if (linkAddress >= s.sh_addr && linkAddress <= s.sh_addr + s.sh_size) {
                    section = i;
                    offset = linkAddress - s.sh_addr;
                    located = true;
                }
            }
        }
    }
    ::close(fd);
    return located;
}
