/*
 * Tests crash reports by really crashing: a forked child installs the reporter and runs one
 * faulting function, and the parent then examines the signal that ended the child and the files it
 * left. The fixture loads a report both as raw bytes, for line ends and the declaration, and as a
 * parsed document, for elements and attributes. Addresses in the report can be compared with the
 * parent's own, because a forked child keeps the parent's memory layout. A test therefore runs the
 * child, checks that there is one report, loads it, and only then asks for its elements.
 */
#include "Host/CCrashReporter.h"

#include "Host/CCrashReportWriter.h"
#include "Platform/FileIo.h"
#include "Platform/GbkCodec.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <elf.h>
#include <link.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

// ---- faults, each in its own function so the report can be checked against it ------------

// The pointer is volatile: a store through a constant null is undefined, and the compiler
// would drop the call.
__attribute__((noinline)) void WriteThroughNull()
{
    volatile int* volatile pointer = nullptr;
    *pointer = 1;
}

__attribute__((noinline)) void DivideByZero()
{
    // Both operands unknown to the compiler, so it must divide (1 / x it folds into a compare).
    volatile int dividend = 7;
    volatile int zero = 0;
    // The result is volatile too, so the quotient counts as used and the division cannot be
    // dropped.
    volatile int result = dividend / zero;
    (void)result;
}

// Recursion without end (the compiler cannot know that the depth never comes back to the
// limit), each frame a little stack it cannot drop.
volatile int g_recursionLimit = -1;

__attribute__((noinline)) int Recurse(int depth)
{
    if (depth == g_recursionLimit)
        return 0;
    // At 256 bytes or more a level, a stack of 8 MiB is used up in at most 32768 levels, long
    // before depth could overflow.
    volatile char frame[256];
    frame[0] = static_cast<char>(depth);
    // Reading the frame after the call returns keeps this from being a tail call, which could be
    // turned into a loop that uses no further stack.
    return Recurse(depth + 1) + frame[0];
}

__attribute__((noinline)) void OverflowTheStack()
{
    (void)Recurse(0);
}

__attribute__((noinline)) void Abort()
{
    std::abort();
}

__attribute__((noinline)) void CallNull()
{
    using Function = void (*)();
    // The jump goes to address 0, so the faulting instruction itself lies in no module.
    // WriteThroughNull differs: there the instruction is inside this program and only its target
    // is null.
    volatile Function function = nullptr;
    function();
}

__attribute__((noinline)) void Throw()
{
    throw std::runtime_error("nobody catches this");
}

// An exception that reaches the edge of a noexcept function calls std::terminate, which aborts.
// Without that edge it would travel on into the test framework, whose frames the forked child
// still has on its stack, and could be caught there.
__attribute__((noinline)) void ThrowPastNoexcept() noexcept
{
    // Called through a volatile pointer, so the compiler cannot see that the callee always throws.
    void (*volatile thrower)() = &Throw;
    thrower();
}

// A product part that faults: the report cannot go on.
void FaultingProductWriter(CCrashReportWriter&)
{
    WriteThroughNull();
}

// A product part that lets another thread fault while the report is being written and waits
// until that fault has arrived.
std::atomic<bool> g_secondThreadGo{false};

void SecondFaultProductWriter(CCrashReportWriter& writer)
{
    // The normal product part is written first, so the finished report can be checked for it.
    CCrashReporter::WriteCalvoxProductInfo(writer);
    // Releases the second thread only now, when the report is certainly under way.
    g_secondThreadGo.store(true);
    // Holds the report open until the other fault has been counted; otherwise the process could
    // end before that fault happens. The wait has no time limit.
    while (CCrashReporter::LateFaults() == 0) {}
}

// Chooses the product writer the child sets. None sets no writer, and the report then has no
// ExtraSoftInfo part.
enum class Product { None, Calvox, Faulting, SecondFault };

// A signal of 0 means the child was not ended by a signal. Files without the .xml extension go to
// others, so a test can tell a finished report from anything else left behind.
struct ChildOutcome {
    int signal = 0;
    std::vector<fs::path> reports;
    std::vector<fs::path> others;
};

// Runs fault in a forked child with the reporter installed; the child's end and its reports.
ChildOutcome RunFaultingChild(const std::string& folder, void (*fault)(), Product product)
{
    const pid_t child = ::fork();
    if (child == 0) {
        CCrashReporter::Instance().Install(folder);
        if (product == Product::Calvox)
            CCrashReporter::Instance().SetProductInfoWriter(&CCrashReporter::WriteCalvoxProductInfo);
        else if (product == Product::Faulting)
            CCrashReporter::Instance().SetProductInfoWriter(&FaultingProductWriter);
        else if (product == Product::SecondFault) {
            CCrashReporter::Instance().SetProductInfoWriter(&SecondFaultProductWriter);
            // Started in the child, since fork copies only the calling thread. It is detached
            // because destroying a joinable std::thread calls std::terminate, which would be a
            // fault of its own.
            std::thread([] {
                while (!g_secondThreadGo.load()) {}
                WriteThroughNull();
            }).detach();
        }
        // Should the fault return, the _exit below ends the child without running the remaining
        // tests a second time, and the parent sees signal 0.
        fault();
        ::_exit(0);
    }
    ChildOutcome outcome;
    int status = 0;
    // The folder is looked at only after the child has ended, when it can no longer write to it.
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
    // A child that wrote nothing may not have made the folder, and iterating over a missing one
    // throws.
    if (fs::exists(folder)) {
        for (const auto& entry : fs::directory_iterator(folder))
            (entry.path().extension() == ".xml" ? outcome.reports : outcome.others).push_back(entry.path());
    }
    return outcome;
}

std::string ExecutablePath()
{
    char buffer[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length. On
    // failure the path is empty.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// The section index and link address of ".text" in this test program.
bool TextSection(unsigned& index, std::uint64_t& address)
{
    std::string bytes;
    if (!plat::ReadWholeFile(ExecutablePath(), bytes) || bytes.size() < sizeof(Elf64_Ehdr))
        return false;
    Elf64_Ehdr header;
    std::memcpy(&header, bytes.data(), sizeof header);
    // Copied out with memcpy because an offset into the file's bytes need not be aligned for the
    // structure.
    const auto section = [&](unsigned i) {
        Elf64_Shdr s;
        std::memcpy(&s, bytes.data() + header.e_shoff + i * sizeof s, sizeof s);
        return s;
    };
    // Section names are offsets into the string table that e_shstrndx points to, so that section
    // is fetched before the search.
    const Elf64_Shdr names = section(header.e_shstrndx);
    // Index 0 is ELF's reserved null section, so the search starts at 1. The index found is the
    // number the report prints before the colon.
    for (unsigned i = 1; i < header.e_shnum; ++i) {
        const Elf64_Shdr s = section(i);
        if (std::strcmp(bytes.data() + names.sh_offset + s.sh_name, ".text") == 0) {
            index = i;
            address = s.sh_addr;
            return true;
        }
    }
    return false;
}

// The load bias of this program (the first object dl_iterate_phdr lists).
std::uintptr_t ProgramBias()
{
    std::uintptr_t bias = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            *static_cast<std::uintptr_t*>(out) = info->dlpi_addr;
            // A nonzero return stops the iteration after the first object, which is the program
            // itself.
            return 1;
        },
        &bias);
    return bias;
}

std::uint64_t HexAttribute(const tinyxml2::XMLElement* e, const char* name)
{
    const char* text = e != nullptr ? e->Attribute(name) : nullptr;
    // A missing element or attribute gives all one bits, so it is not mistaken for the valid
    // address 0.
    return text != nullptr ? std::strtoull(text, nullptr, 16) : ~0ull;
}

class CrashReporter : public ::testing::Test {
protected:
    std::string Folder() const { return m_temp.File("data/Kestrune/Exceptions/"); }

    // Reads the one report: its raw bytes and its parsed form (through UTF-8).
    void Load(const fs::path& path)
    {
        ASSERT_TRUE(plat::ReadWholeFile(path.string(), m_raw));
        // The parser works on UTF-8 while the report is in the Chinese code page, hence the
        // conversion. The raw bytes are kept because parsing normalizes the line ends that a test
        // compares.
        m_text = plat::GbkToUtf8(m_raw);
        ASSERT_EQ(m_document.Parse(m_text.c_str()), tinyxml2::XML_SUCCESS) << m_text;
        m_root = m_document.FirstChildElement("ErrorReport");
        ASSERT_NE(m_root, nullptr);
    }
    // Follows up to three nested names, taking the first element of each. A missing step gives
    // null instead of going on; Load must have set the root before.
    const tinyxml2::XMLElement* Child(const char* a, const char* b = nullptr, const char* c = nullptr) const
    {
        const tinyxml2::XMLElement* e = m_root->FirstChildElement(a);
        if (e != nullptr && b != nullptr)
            e = e->FirstChildElement(b);
        if (e != nullptr && c != nullptr)
            e = e->FirstChildElement(c);
        return e;
    }

    TempFolder m_temp;
    std::string m_raw;
    std::string m_text;
    tinyxml2::XMLDocument m_document;
    // Points into m_document, which owns the elements, so it is valid only as long as that
    // document is neither parsed again nor destroyed.
    const tinyxml2::XMLElement* m_root = nullptr;
};

struct FaultCase {
    const char* name;
    void (*fault)();
    int signal;
    const char* code;
    const char* codeName;
};

// Takes only the parameter interface, because CrashReporter already derives from Test and
// TestWithParam would bring in a second Test base.
class CrashReporterFault : public CrashReporter, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(CrashReporterFault, WritesExactlyOneWellFormedReport)
{
    const FaultCase& c = GetParam();
    const ChildOutcome outcome = RunFaultingChild(Folder(), c.fault, Product::Calvox);
    // The child must still die of the original signal: writing the report may not turn the crash
    // into a normal exit.
    EXPECT_EQ(outcome.signal, c.signal);
    ASSERT_EQ(outcome.reports.size(), 1u);
    EXPECT_TRUE(outcome.others.empty());
    const std::string name = outcome.reports[0].filename().string();
    const std::string exe = fs::path(ExecutablePath()).filename().string();
    EXPECT_TRUE(std::regex_match(name, std::regex(exe + R"( \d{4}-\d{2}-\d{2} \d{2}-\d{2}-\d{2}\.\d{3}\[0\]\.xml)")))
        << name;
    Load(outcome.reports[0]);

    // The declaration and the root end with a line feed written as CR LF, the parts inside
    // with a lone CR.
    EXPECT_EQ(m_raw.rfind("<?xml version=\"1.0\" encoding=\"gb2312\" ?>\r\n<ErrorReport Exe=\"", 0), 0u);
    EXPECT_NE(m_raw.find("\r\n\t<ReportVersion Version=\"1.5.0.0\" />\r\t<Exception Code=\""), std::string::npos);
    // 17 is the length of the expected ending: one CR, 14 characters of closing tag, then CR LF. A
    // changed ending needs a changed number.
    EXPECT_EQ(m_raw.substr(m_raw.size() - 17), "\r</ErrorReport>\r\n");
    EXPECT_STREQ(m_root->Attribute("Exe"), ExecutablePath().c_str());
    EXPECT_NE(m_root->Attribute("LastModify"), nullptr);
    EXPECT_TRUE(
        std::regex_match(m_root->Attribute("Time"), std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3})")));

    const tinyxml2::XMLElement* exception = Child("Exception");
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(exception->Attribute("Code"), c.code);
    EXPECT_STREQ(exception->Attribute("Name"), c.codeName);
    const tinyxml2::XMLElement* registers = Child("Registers");
    ASSERT_NE(registers, nullptr);
    for (const char* reg : {"RAX", "RBX", "RCX", "RDX", "RSI", "RDI", "R8", "R15", "CS", "RIP", "SS", "RSP", "RBP",
                            "DS", "ES", "FS", "GS", "Flags"})
        EXPECT_NE(registers->Attribute(reg), nullptr) << reg;
    // The registers have to be those of the interrupted code; taken inside the handler, RIP would
    // differ from the fault's address.
    EXPECT_EQ(HexAttribute(registers, "RIP"), HexAttribute(exception, "Addr"));
    EXPECT_NE(Child("ProcessInfo", "MemoryInfo"), nullptr);
    EXPECT_STREQ(Child("ExtraSoftInfo", "ProductInfo")->Attribute("name"), "calvox");
    EXPECT_NE(Child("CallStack", "StackWalk", "StackItem"), nullptr);
    EXPECT_STREQ(Child("SysInfo", "CPUInfo")->Attribute("ProcessorArchType"), "PROCESSOR_ARCHITECTURE_AMD64");
    EXPECT_NE(Child("SysInfo", "OSInfo"), nullptr);
    EXPECT_NE(Child("SysInfo", "MemoryInfo"), nullptr);
    EXPECT_NE(Child("SysInfo", "DevMode"), nullptr);
    EXPECT_NE(Child("SysInfo", "FreeSpace", "DriveFree"), nullptr);
}

// The signal alone does not settle the code: a stack overflow and a null store both end in
// SIGSEGV, an abort and an uncaught exception both in SIGABRT, yet each needs its own code and
// name.
const FaultCase kFaultCases[] = {
    {"segmentationFault", &WriteThroughNull, SIGSEGV, "c0000005", "ACCESS_VIOLATION"},
    {"integerDivision", &DivideByZero, SIGFPE, "c0000094", "INT_DIVIDE_BY_ZERO"},
    {"stackOverflow", &OverflowTheStack, SIGSEGV, "c00000fd", "STACK_OVERFLOW"},
    {"abort", &Abort, SIGABRT, "40000015", "FATAL_APP_EXIT"},
    {"uncaughtException", [] { ThrowPastNoexcept(); }, SIGABRT, "e06d7363", "C++ 异常"},
};
INSTANTIATE_TEST_SUITE_P(Host, CrashReporterFault, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrashReporter, PlacesTheFaultInItsSectionAndWalksTheStackFromIt)
{
    unsigned text = 0;
    std::uint64_t textAddress = 0;
    ASSERT_TRUE(TextSection(text, textAddress));
    const ChildOutcome outcome = RunFaultingChild(Folder(), &WriteThroughNull, Product::None);
    ASSERT_EQ(outcome.reports.size(), 1u);
    Load(outcome.reports[0]);

    const tinyxml2::XMLElement* exception = Child("Exception");
    const std::uint64_t address = HexAttribute(exception, "Addr");
    const auto function = reinterpret_cast<std::uintptr_t>(&WriteThroughNull);
    EXPECT_GE(address, function);
    // The store must lie within the first 64 bytes of the function, so WriteThroughNull has to
    // stay this small.
    EXPECT_LT(address, function + 64);
    char expected[64];
    // Address less load bias gives the link address, and less the start of .text the offset in the
    // section. With section 16, bias 0x555555554000, .text at 0x1100 and a fault at
    // 0x555555555234, that is 0x1234 - 0x1100 = 0x134, printed as "0010:00000134".
    std::snprintf(expected, sizeof expected, "%04x:%08llx", text,
                  static_cast<unsigned long long>(address - ProgramBias() - textAddress));
    EXPECT_STREQ(exception->Attribute("ModuleAddr"), expected);
    EXPECT_STREQ(exception->Attribute("Module"), ExecutablePath().c_str());
    EXPECT_NE(exception->Attribute("FileSize"), nullptr);
    EXPECT_STREQ(exception->Attribute("FileVer"), "");

    const tinyxml2::XMLElement* walk = Child("CallStack", "StackWalk");
    EXPECT_STREQ(walk->Attribute("type"), "ImageHlp");
    const tinyxml2::XMLElement* first = walk->FirstChildElement("StackItem");
    // The walk has to begin at the faulting instruction, not in the handler's own frames.
    EXPECT_EQ(HexAttribute(first, "Address"), address);
    EXPECT_STREQ(first->Attribute("Position"), expected);
    int items = 0;
    for (const auto* item = first; item != nullptr; item = item->NextSiblingElement("StackItem"))
        ++items;
    EXPECT_GE(items, 2);  // the fault and its caller
    EXPECT_LE(items, 10);
    // Started before the product writer was set: no product part.
    EXPECT_EQ(Child("ExtraSoftInfo"), nullptr);
}

TEST_F(CrashReporter, AddressInNoModuleHasSectionZeroAndNoModule)
{
    const ChildOutcome outcome = RunFaultingChild(Folder(), &CallNull, Product::None);
    EXPECT_EQ(outcome.signal, SIGSEGV);
    ASSERT_EQ(outcome.reports.size(), 1u);
    Load(outcome.reports[0]);
    const tinyxml2::XMLElement* exception = Child("Exception");
    EXPECT_STREQ(exception->Attribute("Addr"), "0000000000000000");
    // No real section has index 0, so this value cannot be confused with a place in a module.
    EXPECT_STREQ(exception->Attribute("ModuleAddr"), "0000:00000000");
    EXPECT_STREQ(exception->Attribute("Module"), "");
    EXPECT_EQ(exception->Attribute("LastModify"), nullptr);
}

TEST_F(CrashReporter, FaultOnAnotherThreadDuringTheReportWritesNothing)
{
    // The two threads fault differently, SIGFPE here and SIGSEGV there, so the signal and the
    // exception name show which fault was reported.
    const ChildOutcome outcome = RunFaultingChild(Folder(), &DivideByZero, Product::SecondFault);
    EXPECT_EQ(outcome.signal, SIGFPE);
    ASSERT_EQ(outcome.reports.size(), 1u);
    EXPECT_TRUE(outcome.others.empty());
    Load(outcome.reports[0]);
    EXPECT_STREQ(Child("Exception")->Attribute("Name"), "INT_DIVIDE_BY_ZERO");
    EXPECT_NE(Child("ExtraSoftInfo", "ProductInfo"), nullptr);
}

TEST_F(CrashReporter, FaultWhileWritingTheReportEndsWithoutAReport)
{
    // Again two different faults: the division starts the report, the null store happens inside
    // it, and the child's signal shows that the second one ended it.
    const ChildOutcome outcome = RunFaultingChild(Folder(), &DivideByZero, Product::Faulting);
    // The second fault ends the process at once.
    EXPECT_EQ(outcome.signal, SIGSEGV);
    EXPECT_TRUE(outcome.reports.empty());
}

}  // namespace
