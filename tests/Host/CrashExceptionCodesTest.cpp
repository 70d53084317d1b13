/*
 * Checks the mapping from a POSIX signal to a Windows exception code, and the names given to codes
 * and processor architectures. Each row passes a signal, its code and two flags to
 * CrashExceptionCode, then feeds the result to CrashExceptionName, so both steps are tested as one
 * chain. Codes that no row produces, and numbers without a name, are tested directly.
 */
#include "Host/CrashExceptionCodes.h"

#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

struct CodeCase {
    const char* name;
    int signal;
    // The si_code of the signal, which tells causes apart under one signal: SIGFPE with FPE_INTDIV
    // gives 0xC0000094, with FPE_INTOVF 0xC0000095.
    int signalCode;
    bool stackOverflow;
    // Turns an abort into the C++ exception code: the last two rows differ in their input only by
    // this flag, and 0x40000015 becomes 0xE06D7363.
    bool cxxException;
    std::uint32_t code;
    const char* codeName;  // UTF-8
};

class CrashExceptionCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(CrashExceptionCodes, MapsTheSignalToTheReportedException)
{
    const CodeCase& c = GetParam();
    const std::uint32_t code = CrashExceptionCode(c.signal, c.signalCode, c.stackOverflow, c.cxxException);
    EXPECT_EQ(code, c.code);
    // The name comes back in GBK. Converting matters for the one row with Chinese text, as ASCII
    // is the same in both encodings.
    EXPECT_EQ(plat::GbkToUtf8(CrashExceptionName(code)), c.codeName);
}

const CodeCase kCodeCases[] = {
    {"segmentationFault", SIGSEGV, SEGV_MAPERR, false, false, 0xC0000005, "ACCESS_VIOLATION"},
    {"stackOverflow", SIGSEGV, SEGV_ACCERR, true, false, 0xC00000FD, "STACK_OVERFLOW"},
    {"integerDivision", SIGFPE, FPE_INTDIV, false, false, 0xC0000094, "INT_DIVIDE_BY_ZERO"},
    {"integerOverflow", SIGFPE, FPE_INTOVF, false, false, 0xC0000095, "INT_OVERFLOW"},
    {"floatDivision", SIGFPE, FPE_FLTDIV, false, false, 0xC000008E, "FLT_DIVIDE_BY_ZERO"},
    {"floatInvalid", SIGFPE, FPE_FLTINV, false, false, 0xC0000090, "FLT_INVALID_OPERATION"},
    {"floatUnderflow", SIGFPE, FPE_FLTUND, false, false, 0xC0000093, "FLT_UNDERFLOW"},
    {"subscript", SIGFPE, FPE_FLTSUB, false, false, 0xC000008C, "ARRAY_BOUNDS_EXCEEDED"},
    {"illegalInstruction", SIGILL, ILL_ILLOPC, false, false, 0xC000001D, "ILLEGAL_INSTRUCTION"},
    {"privilegedInstruction", SIGILL, ILL_PRVOPC, false, false, 0xC0000096, "PRIV_INSTRUCTION"},
    {"misalignedBus", SIGBUS, BUS_ADRALN, false, false, 0x80000002, "DATATYPE_MISALIGNMENT"},
    {"pageError", SIGBUS, BUS_ADRERR, false, false, 0xC0000006, "IN_PAGE_ERROR"},
    {"breakpoint", SIGTRAP, TRAP_BRKPT, false, false, 0x80000003, "BREAKPOINT"},
    {"singleStep", SIGTRAP, TRAP_TRACE, false, false, 0x80000004, "SINGLE_STEP"},
    {"abort", SIGABRT, SI_TKILL, false, false, 0x40000015, "FATAL_APP_EXIT"},
    {"uncaughtException", SIGABRT, SI_TKILL, false, true, 0xE06D7363, "C++ 异常"},
};
INSTANTIATE_TEST_SUITE_P(Host, CrashExceptionCodes, ::testing::ValuesIn(kCodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CrashExceptionNames, TableCodesWithoutASignalKeepTheirNamesAndOthersHaveNone)
{
    EXPECT_STREQ(CrashExceptionName(0x80000001), "GUARD_PAGE");
    EXPECT_STREQ(CrashExceptionName(0xC0000026), "INVALID_DISPOSITION");
    EXPECT_STREQ(CrashExceptionName(0xC0000092), "FLT_STACK_CHECK");
    // An unknown code yields an empty string, not null; EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(CrashExceptionName(0x12345678), "");
}

TEST(ProcessorArchitectureNames, FollowThePublishedOrder)
{
    EXPECT_STREQ(ProcessorArchitectureName(0), "PROCESSOR_ARCHITECTURE_INTEL");
    EXPECT_STREQ(ProcessorArchitectureName(9), "PROCESSOR_ARCHITECTURE_AMD64");
    EXPECT_STREQ(ProcessorArchitectureName(11), "PROCESSOR_ARCHITECTURE_NEUTRAL");
    // Here the fallback is a text, unlike the empty name of an unknown exception code.
    EXPECT_STREQ(ProcessorArchitectureName(12), "UNKNOWN");
}

}  // namespace
