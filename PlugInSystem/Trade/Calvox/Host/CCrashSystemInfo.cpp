/*
 * Gathers facts about the machine and the process and prints them as XML elements into a crash
 * report. Snapshot and SetDisplay fill one file-wide record while the program is healthy; LocalNow
 * and the two Write methods read it later, so Snapshot has to run first or the time comes out as
 * UTC and the processor and kernel fields as zeros. Memory figures are instead read fresh from
 * /proc into static buffers and picked out by key. A source that cannot be read yields zeros or an
 * empty element, so the report still goes on.
 */
#include "Host/CCrashSystemInfo.h"

#include "Host/CCrashReportWriter.h"
#include "Host/CrashExceptionCodes.h"

#include <cpuid.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// PROCESSOR_ARCHITECTURE_AMD64 and PROCESSOR_AMD_X8664, the numbers the report uses for this
// processor family.
constexpr unsigned kArchitectureAmd64 = 9;
constexpr unsigned kProcessorTypeAmd64 = 8664;
// The user address space of x86-64 with four-level page tables: 128 TiB.
constexpr std::uint64_t kUserAddressSpaceBytes = 1ull << 47;

// The defaults are what the report shows for a value that could not be determined.
struct SystemSnapshot {
    unsigned processors = 0;
    unsigned family = 0;
    unsigned revision = 0;
    unsigned kernel[3] = {};
    char kernelVersion[sizeof(utsname::version)] = {};
    long utcOffsetSeconds = 0;
    CrashDisplayInfo display;
};

SystemSnapshot g_snapshot;
// Set after the display data is stored, so a reader that sees true through its acquire load also
// sees the data from before the release store.
std::atomic<bool> g_displayKnown{false};

// Reads a small /proc file into buffer (terminated); its length or 0.
std::size_t ReadProcFile(const char* path, char* buffer, std::size_t capacity)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    // The buffer is left untouched here, not even terminated. The callers pass static buffers,
    // which start zeroed, so ProcValue then finds no key and returns 0.
    if (fd < 0)
        return 0;
    std::size_t used = 0;
    // One byte stays reserved for the terminator; a longer file is cut at capacity - 1 bytes.
    while (used + 1 < capacity) {
        const ssize_t n = ::read(fd, buffer + used, capacity - 1 - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    buffer[used] = '\0';
    return used;
}

// The number after "key" at the start of a line of a /proc file ("VmRSS:   1234 kB").
std::uint64_t ProcValue(const char* text, const char* key)
{
    const std::size_t keyLength = std::strlen(key);
    for (const char* line = text; line != nullptr && *line != '\0';) {
        // The keys passed in include the colon, so a longer name with the same beginning does not
        // match. The unit after the number is ignored, and scaling from kB is left to the caller.
        if (std::strncmp(line, key, keyLength) == 0) {
            const char* p = line + keyLength;
            while (*p == ' ' || *p == '\t')
                ++p;
            std::uint64_t value = 0;
            for (; *p >= '0' && *p <= '9'; ++p)
                value = value * 10 + static_cast<std::uint64_t>(*p - '0');
            return value;
        }
        line = std::strchr(line, '\n');
        if (line != nullptr)
            ++line;
    }
    // A missing key cannot be told from a real value of 0.
    return 0;
}

// Days since 1970-01-01 to the civil date (proleptic Gregorian).
void CivilFromDays(std::int64_t days, int& year, int& month, int& day)
{
    // Moves day 0 from 1970-01-01 to 0000-03-01. With years starting in March the leap day comes
    // last, so month lengths follow one formula.
    days += 719468;
    // An era is 400 years or 146097 days. The adjustment for negative days makes the division
    // round down instead of towards zero.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March = 0. Day 0 becomes 719468, which gives era 4, doe 135080, yoe 369,
    // doy 306 and mp 10: day 1, month 1, and year 369 + 1600 + 1 = 1970.
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0));
}

CrashTime TimeFromSeconds(std::int64_t seconds, int millisecond)
{
    CrashTime t;
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    // Division truncates towards zero, so times before 1970 leave a negative rest: -1 becomes day
    // -1 and second 86399, that is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    t.millisecond = millisecond;
    return t;
}

// Takes up to three leading numbers: "6.8.0-45-generic" gives 6, 8, 0. Parts after the first one
// not followed by a dot keep their earlier value, which is zero in a new snapshot.
void ParseKernelRelease(const char* release, unsigned (&parts)[3])
{
    const char* p = release;
    for (unsigned& part : parts) {
        part = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            part = part * 10 + static_cast<unsigned>(*p - '0');
        if (*p != '.')
            break;
        ++p;
    }
}

}  // namespace

void CCrashSystemInfo::Snapshot()
{
    const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
    g_snapshot.processors = processors > 0 ? static_cast<unsigned>(processors) : 1;

    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0) {
        const unsigned stepping = eax & 0xF;
        unsigned model = (eax >> 4) & 0xF;
        unsigned family = (eax >> 8) & 0xF;
        if (family == 0xF)
            family += (eax >> 20) & 0xFF;
        // The family already includes its extension here, hence >= and not ==. The extended model
        // bits form the high digit of the model.
        if (family == 0x6 || family >= 0xF)
            model += ((eax >> 16) & 0xF) << 4;
        g_snapshot.family = family;
        // Model in the high byte, stepping in the low one: eax 0x000906EA gives family 6, model
        // 0x9E, stepping 0xA and revision 0x9E0A.
        g_snapshot.revision = (model << 8) | stepping;
    }

    utsname names{};
    if (::uname(&names) == 0) {
        ParseKernelRelease(names.release, g_snapshot.kernel);
        std::memcpy(g_snapshot.kernelVersion, names.version, sizeof g_snapshot.kernelVersion);
        g_snapshot.kernelVersion[sizeof g_snapshot.kernelVersion - 1] = '\0';
    }

    // The time zone is read now: localtime_r takes locks and reads files, which a signal
    // handler may not. A change of the offset later in the run (summer time) is not seen.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) != nullptr)
        g_snapshot.utcOffsetSeconds = local.tm_gmtoff;
}

void CCrashSystemInfo::SetDisplay(const CrashDisplayInfo& display)
{
    g_snapshot.display = display;
    g_displayKnown.store(true, std::memory_order_release);
}

CrashTime CCrashSystemInfo::LocalNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Adding the offset first lets the UTC conversion produce local fields: with 28800 seconds,
    // midnight UTC reads 08:00.
    return TimeFromSeconds(static_cast<std::int64_t>(now.tv_sec) + g_snapshot.utcOffsetSeconds,
                           static_cast<int>(now.tv_nsec / 1000000));
}

CrashTime CCrashSystemInfo::Utc(std::time_t seconds)
{
    return TimeFromSeconds(static_cast<std::int64_t>(seconds), 0);
}

void CCrashSystemInfo::WriteProcessMemory(CCrashReportWriter& w)
{
    static char status[8192];
    ReadProcFile("/proc/self/status", status, sizeof status);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // /proc counts in kB while this element carries bytes: 1234 becomes 1263616.
    const auto kb = [](std::uint64_t value) { return value * 1024; };
    // The process's counters in the record's terms: the resident set is the working set, the
    // address space in use stands for the committed page-file use, the data segment for the
    // private bytes. There are no paged or non-paged pool quotas here.
    w.Tabs(2);
    w.Text("<MemoryInfo \tPageFault=\"");
    w.Dec(static_cast<std::uint64_t>(usage.ru_minflt + usage.ru_majflt));
    w.Text("\" PeakWorkingSet=\"");
    w.Dec(kb(ProcValue(status, "VmHWM:")));
    w.Text("\"\tWorkingSet=\"");
    w.Dec(kb(ProcValue(status, "VmRSS:")));
    w.Text(
        "\"\r\t\t\t\t\tQuotaPeakPaged=\"0\"\tQuotaPaged=\"0\"\tQuotaPeakNonPaged=\"0\"\r\t\t\t\t\tQuotaNonPaged=\"0\"");
    w.Text("\tPageFileSize=\"");
    w.Dec(kb(ProcValue(status, "VmSize:")));
    w.Text("\"\tPeakPageFileSize=\"");
    w.Dec(kb(ProcValue(status, "VmPeak:")));
    w.Text("\"\tPrivateUsage=\"");
    w.Dec(kb(ProcValue(status, "VmData:")));
    w.Text("\"\t />\r");
}

void CCrashSystemInfo::WriteSystem(CCrashReportWriter& w)
{
    const SystemSnapshot& s = g_snapshot;
    w.Tabs(1);
    w.Text("<SysInfo>\r");

    w.Tabs(2);
    w.Text("<CPUInfo NumberOfProcessors=\"");
    w.Dec(s.processors);
    w.Text("\" ProcessorArch=\"");
    w.Dec(kArchitectureAmd64);
    w.Text("\" ProcessorArchType=\"");
    w.Text(ProcessorArchitectureName(kArchitectureAmd64));
    w.Text("\" ProcessorType=\"");
    w.Dec(kProcessorTypeAmd64);
    w.Text("\" ProcessorLevel=\"");
    w.Dec(s.family);
    w.Text("\" ProcessorRevision=\"");
    w.Dec(s.revision);
    w.Text("\" />\r");

    // The kernel's version; there is no platform id or service pack here, and no 32-bit
    // process on a 64-bit system, and no Flash.
    w.Tabs(2);
    w.Text("<OSInfo PlatformId=\"0\" Version=\"");
    w.Dec(s.kernel[0]);
    w.Char('.');
    w.Dec(s.kernel[1]);
    w.Char('.');
    w.Dec(s.kernel[2]);
    w.Text("\" CSDVersion=\"");
    // Free text from the kernel goes into an attribute, so it is escaped, unlike the fixed strings
    // around it.
    w.Escaped(s.kernelVersion);
    w.Text("\"  Win64=\"0\" FlashVer=\"\"/>\r");

    static char meminfo[8192];
    ReadProcFile("/proc/meminfo", meminfo, sizeof meminfo);
    static char status[8192];
    ReadProcFile("/proc/self/status", status, sizeof status);
    // This element counts in MB, unlike the process part: 2^47 bytes are 134217728 MB, and the kB
    // values below are shifted by 10.
    const std::uint64_t totalVirtualMb = kUserAddressSpaceBytes >> 20;
    const std::uint64_t usedVirtualMb = ProcValue(status, "VmSize:") >> 10;
    w.Tabs(2);
    w.Text("<MemoryInfo TotalPhys=\"");
    w.Dec(ProcValue(meminfo, "MemTotal:") >> 10);
    w.Text("\" AvailPhys=\"");
    w.Dec(ProcValue(meminfo, "MemAvailable:") >> 10);
    w.Text("\"  TotalVirtual=\"");
    w.Dec(totalVirtualMb);
    w.Text("\" AvailVirtual=\"");
    // The values are unsigned, so a plain subtraction would wrap to a huge number if more were in
    // use than the total.
    w.Dec(totalVirtualMb > usedVirtualMb ? totalVirtualMb - usedVirtualMb : 0);
    w.Text("\" />\r");

    const CrashDisplayInfo display = g_displayKnown.load(std::memory_order_acquire) ? s.display : CrashDisplayInfo{};
    w.Tabs(2);
    w.Text("<DevMode PelsWidth=\"");
    w.Dec(display.width);
    w.Text("\" PelsHeight=\"");
    w.Dec(display.height);
    w.Text("\"  BitsPerPel=\"");
    w.Dec(display.bitsPerPixel);
    w.Text("\" DisplayFrequency=\"");
    w.Dec(display.frequency);
    w.Text("\" PPI=\"");
    w.Dec(display.pixelsPerInch);
    w.Text("\" />\r");

    // There are no drive letters: the root file system stands for the system drive.
    w.Tabs(2);
    w.Text("<FreeSpace>\r");
    // The struct keyword is needed because a function of the same name hides the type.
    struct statvfs root {};
    if (::statvfs("/", &root) == 0) {
        w.Tabs(3);
        w.Text("<DriveFree Letter=\"/\" Free=\"");
        // Space open to unprivileged users, in units of f_frsize. The cast makes the product 64
        // bits wide: 2621440 blocks of 4096 bytes give 10240 MB.
        w.Dec((static_cast<std::uint64_t>(root.f_bavail) * root.f_frsize) >> 20);
        w.Text("\" />\r");
    }
    w.Tabs(2);
    w.Text("</FreeSpace>\r");
    w.Tabs(1);
    w.Text("</SysInfo>\r");
}
