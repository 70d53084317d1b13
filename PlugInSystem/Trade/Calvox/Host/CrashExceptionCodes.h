#pragma once

// The exception codes and names of the crash report. A fatal signal is reported under the
// exception code of the same fault (a segmentation fault is an access violation, an integer
// division by zero is INT_DIVIDE_BY_ZERO, ...); abort() is a fatal application exit, and an
// abort from an uncaught C++ exception carries the compiler's exception code.
#include <cstdint>

namespace CrashCode {
inline constexpr std::uint32_t kGuardPage = 0x80000001;
inline constexpr std::uint32_t kDatatypeMisalignment = 0x80000002;
inline constexpr std::uint32_t kBreakpoint = 0x80000003;
inline constexpr std::uint32_t kSingleStep = 0x80000004;
inline constexpr std::uint32_t kAccessViolation = 0xC0000005;
inline constexpr std::uint32_t kInPageError = 0xC0000006;
inline constexpr std::uint32_t kIllegalInstruction = 0xC000001D;
inline constexpr std::uint32_t kArrayBoundsExceeded = 0xC000008C;
inline constexpr std::uint32_t kFltDivideByZero = 0xC000008E;
inline constexpr std::uint32_t kFltInexactResult = 0xC000008F;
inline constexpr std::uint32_t kFltInvalidOperation = 0xC0000090;
inline constexpr std::uint32_t kFltOverflow = 0xC0000091;
inline constexpr std::uint32_t kFltUnderflow = 0xC0000093;
inline constexpr std::uint32_t kIntDivideByZero = 0xC0000094;
inline constexpr std::uint32_t kIntOverflow = 0xC0000095;
inline constexpr std::uint32_t kPrivInstruction = 0xC0000096;
inline constexpr std::uint32_t kStackOverflow = 0xC00000FD;
inline constexpr std::uint32_t kFatalAppExit = 0x40000015;
inline constexpr std::uint32_t kCxxException = 0xE06D7363;
}  // namespace CrashCode

// The exception code for a fatal signal (number and si_code); stackOverflow: a segmentation
// fault at the stack pointer; cxxException: an abort on the way out of an uncaught exception.
[[nodiscard]] std::uint32_t CrashExceptionCode(int signal, int signalCode, bool stackOverflow, bool cxxException);

// The report's name of an exception code, in the report's code page (GBK); "" for a code
// without a name.
[[nodiscard]] const char* CrashExceptionName(std::uint32_t code);

// The published name of a processor architecture number, "UNKNOWN" above 11.
[[nodiscard]] const char* ProcessorArchitectureName(unsigned architecture);
