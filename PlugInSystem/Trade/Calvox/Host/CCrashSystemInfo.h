#pragma once

// The machine and process parts of the crash report. What needs the C library's heavier
// services (the time zone, the processor's identity, the kernel's version, the screen) is
// noted once when the reporter is installed; after a fault only system calls and reads of
// /proc run.
#include <cstdint>
#include <ctime>

class CCrashReportWriter;

struct CrashDisplayInfo {
    unsigned width = 0;
    unsigned height = 0;
    unsigned bitsPerPixel = 0;
    unsigned frequency = 0;
    unsigned pixelsPerInch = 0;
};

struct CrashTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

class CCrashSystemInfo {
public:
    // Install time.
    static void Snapshot();
    static void SetDisplay(const CrashDisplayInfo& display);

    // After a fault.
    // The local time, with the time zone's offset as it was at installation.
    [[nodiscard]] static CrashTime LocalNow();
    // A file time as the file system keeps it (UTC).
    [[nodiscard]] static CrashTime Utc(std::time_t seconds);
    // The <MemoryInfo .../> line of the process part (indent and line end included).
    static void WriteProcessMemory(CCrashReportWriter& writer);
    // The whole <SysInfo> part.
    static void WriteSystem(CCrashReportWriter& writer);
};
