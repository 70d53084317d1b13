#pragma once

// The crash report: when a fatal signal (a segmentation or bus fault, an illegal instruction,
// an arithmetic fault, a trap, an abort) reaches the process, one XML report in the code page
// GB2312 is written to "Kestrune/Exceptions/" under the user's data folder, named after the
// program and the local time, and the process ends with that signal. Only the first fault is
// reported: a later fault on the reporting thread ends the process at once, one on another
// thread waits for the report to finish. Everything the report needs is prepared at
// installation; after the fault only system calls run and nothing is allocated.
#include "Host/CCrashSystemInfo.h"

#include <atomic>
#include <string>

class CCrashReportWriter;

class CCrashReporter {
public:
    using ProductInfoWriter = void (*)(CCrashReportWriter& writer);

    static constexpr const char* kReportFolder = "Kestrune/Exceptions/";

    static CCrashReporter& Instance();

    // Installs the handlers, once per process. reportFolder empty: the user's data folder's
    // "Kestrune/Exceptions/".
    bool Install(const std::string& reportFolder = {});
    [[nodiscard]] bool IsInstalled() const { return m_installed; }

    // The product part of the report; none until start-up sets it.
    void SetProductInfoWriter(ProductInfoWriter writer);
    void SetDisplayInfo(const CrashDisplayInfo& display);

    // The host's product part: the product "calvox".
    static void WriteCalvoxProductInfo(CCrashReportWriter& writer);

    // Faults that arrived after the first one (they write nothing).
    [[nodiscard]] static int LateFaults();

private:
    CCrashReporter() = default;
    bool m_installed = false;
};
