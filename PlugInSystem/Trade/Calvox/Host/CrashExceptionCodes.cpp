/*
 * Translates a fatal POSIX signal into a Windows exception code and turns codes and architecture
 * numbers into report text. CrashExceptionCode makes the translation and CrashExceptionName looks
 * the result up in a table that has an entry for each code the translation can return. The
 * functions keep no state, allocate nothing and return pointers to string constants, so callers
 * must not free the names.
 */
#include "Host/CrashExceptionCodes.h"

#include <csignal>

namespace {

struct NamedCode {
    std::uint32_t code;
    const char* name;
};

// "C++ 异常" in the report's code page.
constexpr const char* kCxxExceptionNameGbk = "C++ \xD2\xEC\xB3\xA3";

// The table also names codes that no signal maps to, such as INVALID_HANDLE. A new code returned
// by CrashExceptionCode needs an entry here, or its name comes out empty.
constexpr NamedCode kNames[] = {
    {0x80000001, "GUARD_PAGE"},
    {0x80000002, "DATATYPE_MISALIGNMENT"},
    {0x80000003, "BREAKPOINT"},
    {0x80000004, "SINGLE_STEP"},
    {0xC0000005, "ACCESS_VIOLATION"},
    {0xC0000006, "IN_PAGE_ERROR"},
    {0xC0000008, "INVALID_HANDLE"},
    {0xC000001D, "ILLEGAL_INSTRUCTION"},
    {0xC0000025, "NONCONTINUABLE_EXCEPTION"},
    {0xC0000026, "INVALID_DISPOSITION"},
    {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "FLT_DENORMAL_OPERAND"},
    {0xC000008E, "FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "FLT_INEXACT_RESULT"},
    {0xC0000090, "FLT_INVALID_OPERATION"},
    {0xC0000091, "FLT_OVERFLOW"},
    {0xC0000092, "FLT_STACK_CHECK"},
    {0xC0000093, "FLT_UNDERFLOW"},
    {0xC0000094, "INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "INT_OVERFLOW"},
    {0xC0000096, "PRIV_INSTRUCTION"},
    {0xC00000FD, "STACK_OVERFLOW"},
    // Not in the exception table: the system's short name of the code.
    {0x40000015, "FATAL_APP_EXIT"},
    {0xE06D7363, kCxxExceptionNameGbk},
};

// The position in this array is the architecture number, so the order must not change: 0 is INTEL
// and 9 is AMD64.
constexpr const char* kArchitectures[] = {
    "PROCESSOR_ARCHITECTURE_INTEL", "PROCESSOR_ARCHITECTURE_MIPS",          "PROCESSOR_ARCHITECTURE_ALPHA",
    "PROCESSOR_ARCHITECTURE_PPC",   "PROCESSOR_ARCHITECTURE_SHX",           "PROCESSOR_ARCHITECTURE_ARM",
    "PROCESSOR_ARCHITECTURE_IA64",  "PROCESSOR_ARCHITECTURE_ALPHA64",       "PROCESSOR_ARCHITECTURE_MSIL",
    "PROCESSOR_ARCHITECTURE_AMD64", "PROCESSOR_ARCHITECTURE_IA32_ON_WIN64", "PROCESSOR_ARCHITECTURE_NEUTRAL",
};

}  // namespace

std::uint32_t CrashExceptionCode(int signal, int signalCode, bool stackOverflow, bool cxxException)
{
    switch (signal) {
    // The stack overflow flag counts for this signal only; the signal's detail code is not looked
    // at.
    case SIGSEGV: return stackOverflow ? CrashCode::kStackOverflow : CrashCode::kAccessViolation;
    // Only a misaligned address is told apart; other bus errors are reported as a failed page
    // access.
    case SIGBUS: return signalCode == BUS_ADRALN ? CrashCode::kDatatypeMisalignment : CrashCode::kInPageError;
    case SIGILL:
        // Privileged opcodes and privileged registers share one code; other causes count as an
        // illegal instruction.
        return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? CrashCode::kPrivInstruction
                                                                    : CrashCode::kIllegalInstruction;
    case SIGTRAP: return signalCode == TRAP_TRACE ? CrashCode::kSingleStep : CrashCode::kBreakpoint;
    case SIGFPE:
        // Each branch of this inner switch returns, the default included, so control cannot fall
        // through into the SIGABRT case.
        switch (signalCode) {
        case FPE_INTDIV: return CrashCode::kIntDivideByZero;
        case FPE_INTOVF: return CrashCode::kIntOverflow;
        case FPE_FLTDIV: return CrashCode::kFltDivideByZero;
        case FPE_FLTOVF: return CrashCode::kFltOverflow;
        case FPE_FLTUND: return CrashCode::kFltUnderflow;
        case FPE_FLTRES: return CrashCode::kFltInexactResult;
        case FPE_FLTSUB: return CrashCode::kArrayBoundsExceeded;
        default: return CrashCode::kFltInvalidOperation;
        }
    case SIGABRT: return cxxException ? CrashCode::kCxxException : CrashCode::kFatalAppExit;
    // A signal without a mapping is reported like a plain abort, so the caller gets a code that
    // has a name.
    default: return CrashCode::kFatalAppExit;
    }
}

const char* CrashExceptionName(std::uint32_t code)
{
    for (const NamedCode& named : kNames) {
        if (named.code == code)
            return named.name;
    }
    // An unknown code gives an empty string and not null, so the result can be printed directly.
    return "";
}

const char* ProcessorArchitectureName(unsigned architecture)
{
    // The count follows the array, so an added name is covered at once; 12 is the first number
    // answered with "UNKNOWN".
    constexpr unsigned count = sizeof kArchitectures / sizeof kArchitectures[0];
    return architecture < count ? kArchitectures[architecture] : "UNKNOWN";
}
