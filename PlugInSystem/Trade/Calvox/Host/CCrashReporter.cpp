/*
 * Writes an XML report when the process hits a fatal signal or an uncaught exception, then lets it
 * die of that signal. Install prepares what the handler needs in globals: the folder, the
 * program's path, a system snapshot, a first stack walk and a separate stack. On a fault,
 * OnFatalSignal admits one thread, WriteReport walks the stack and writes a partial file that is
 * renamed once complete, and EndProcess raises the signal again with its default action.
 * OnTerminate only marks the cause before the abort that brings control into the same handler.
 */
#include "Host/CCrashReporter.h"

#include "Host/CCrashModuleMap.h"
#include "Host/CCrashReportWriter.h"
#include "Host/CCrashText.h"
#include "Host/CrashExceptionCodes.h"
#include "Platform/Folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

#include <csignal>
#include <cstring>
#include <exception>

namespace {

// SIGABRT is in the list because std::abort raises it, which is how an uncaught exception reaches
// the handler.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT};
// A report that cannot finish in this time (the fault left a lock held that the stack walk
// needs) ends with the alarm's default action rather than keep a dead program on screen.
constexpr unsigned kReportSeconds = 10;
// A fault this close to the stack pointer ran into the end of the stack.
constexpr std::uintptr_t kStackOverflowReach = 64 * 1024;
// The handler's own stack, so a stack overflow can still be reported (main thread).
constexpr std::size_t kAltStackSize = 256 * 1024;
// Limits on the items written by the two kinds of walk in WriteCallStack; each count includes the
// faulting instruction's own item.
constexpr int kMaxUnwoundItems = 10;
constexpr int kMaxFramePointerItems = 30;
// Larger than kMaxUnwoundItems because the walk starts inside the handler and also collects the
// handler's frames, which WriteCallStack skips.
constexpr int kMaxUnwindFrames = 64;

// One line of the call stack. For the unwinder, frame is the canonical frame address; for the
// frame pointer walk, it is the value of RBP in that frame.
struct StackItem {
    std::uintptr_t address = 0;
    std::uintptr_t frame = 0;
};

struct Registers {
    greg_t rax, rbx, rcx, rdx, rsi, rdi, r8, r9, r10, r11, r12, r13, r14, r15, rip, rsp, rbp, flags;
    unsigned cs, ss, ds, es, fs, gs;
};

// Everything the handler reads, made before any fault.
char g_folder[kCrashPathCapacity];
char g_exePath[kCrashPathCapacity];
const char* g_exeName = "";
alignas(16) char g_altStack[kAltStackSize];
std::atomic<CCrashReporter::ProductInfoWriter> g_productWriter{nullptr};
// Goes from 0 to 1 once and is never reset: the thread that makes the change writes the process's
// only report.
std::atomic<int> g_reported{0};
// Lets a second entry into the handler tell a fault in the report code itself from a fault in
// another thread.
std::atomic<long> g_reportingThread{0};
std::atomic<int> g_lateFaults{0};
std::atomic<bool> g_uncaughtException{false};
std::terminate_handler g_previousTerminate = nullptr;

// The walk's results and the module position live outside the handler's stack.
StackItem g_unwound[kMaxUnwindFrames];
// Number of valid entries in g_unwound. Only the thread that won g_reported fills them after a
// fault, so they need no lock.
int g_unwoundCount = 0;
CrashModulePosition g_position;

long CurrentThreadId()
{
    return static_cast<long>(::syscall(SYS_gettid));
}

// The default action has to be restored and the signal unblocked before the raise, which would
// otherwise enter OnFatalSignal again or stay pending. The parent process then sees the true
// signal. Should raise return, the exit code follows the shell's convention: signal 11 gives 139.
[[noreturn]] void EndProcess(int signal)
{
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    ::sigaction(signal, &defaults, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

// True when size bytes at address can be read; the kernel checks, so a bad address gives an
// error instead of a second fault.
bool Readable(std::uintptr_t address, void* copy, std::size_t size)
{
    // The process reads its own memory through the kernel into copy. A partial read counts as
    // unreadable, so on true the caller has all size bytes.
    iovec local{copy, size};
    iovec remote{reinterpret_cast<void*>(address), size};
    return ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size);
}

_Unwind_Reason_Code CollectFrame(_Unwind_Context* context, void*)
{
    // Ending the walk here keeps a very deep or endlessly recursive stack from running past the
    // array.
    if (g_unwoundCount >= kMaxUnwindFrames)
        return _URC_END_OF_STACK;
    g_unwound[g_unwoundCount++] = StackItem{static_cast<std::uintptr_t>(_Unwind_GetIP(context)),
                                            static_cast<std::uintptr_t>(_Unwind_GetCFA(context))};
    return _URC_NO_REASON;
}

// Replaces the results of the previous walk. The frames run from this function outwards, so in the
// handler the faulting code comes after the handler's own frames.
void UnsafeUnwind()
{
    g_unwoundCount = 0;
    _Unwind_Backtrace(&CollectFrame, nullptr);
}

Registers ReadRegisters(const ucontext_t* context)
{
    const greg_t* g = context->uc_mcontext.gregs;
    Registers r{};
    r.rax = g[REG_RAX];
    r.rbx = g[REG_RBX];
    r.rcx = g[REG_RCX];
    r.rdx = g[REG_RDX];
    r.rsi = g[REG_RSI];
    r.rdi = g[REG_RDI];
    r.r8 = g[REG_R8];
    r.r9 = g[REG_R9];
    r.r10 = g[REG_R10];
    r.r11 = g[REG_R11];
    r.r12 = g[REG_R12];
    r.r13 = g[REG_R13];
    r.r14 = g[REG_R14];
    r.r15 = g[REG_R15];
    r.rip = g[REG_RIP];
    r.rsp = g[REG_RSP];
    r.rbp = g[REG_RBP];
    r.flags = g[REG_EFL];
    // cs, gs and fs are packed in one word; ss follows in the kernel's newer layout.
    const auto packed = static_cast<std::uint64_t>(g[REG_CSGSFS]);
    // Each selector takes 16 bits: a packed value of 0x002B000000000033 gives CS 0x33 and SS 0x2B.
    r.cs = static_cast<unsigned>(packed & 0xFFFF);
    r.gs = static_cast<unsigned>((packed >> 16) & 0xFFFF);
    r.fs = static_cast<unsigned>((packed >> 32) & 0xFFFF);
    r.ss = static_cast<unsigned>((packed >> 48) & 0xFFFF);
    unsigned short ds = 0;
    unsigned short es = 0;
    // The signal context has no DS or ES, so both are read from the processor as they stand in the
    // handler.
    asm volatile("mov %%ds, %0" : "=r"(ds));
    asm volatile("mov %%es, %0" : "=r"(es));
    r.ds = ds;
    r.es = es;
    return r;
}

void WriteFileAttributes(CCrashReportWriter& w, const char* path)
{
    struct stat st {};
    // Without a path or a readable file, the element simply lacks these attributes and stays
    // well-formed, because nothing has been written yet.
    if (path[0] == '\0' || ::stat(path, &st) != 0)
        return;
    const CrashTime t = CCrashSystemInfo::Utc(st.st_mtime);
    w.Text("LastModify=\"");
    w.Dec(static_cast<std::uint64_t>(t.year), 4);
    w.Char('-');
    w.Dec(static_cast<std::uint64_t>(t.month), 2);
    w.Char('-');
    w.Dec(static_cast<std::uint64_t>(t.day), 2);
    w.Char(' ');
    w.Dec(static_cast<std::uint64_t>(t.hour), 2);
    w.Char(':');
    w.Dec(static_cast<std::uint64_t>(t.minute), 2);
    w.Char(':');
    w.Dec(static_cast<std::uint64_t>(t.second), 2);
    // The file's version would come from a version resource; these images have none.
    w.Text("\" FileSize=\"");
    w.Dec(static_cast<std::uint64_t>(st.st_size) & 0xFFFFFFFFu);
    w.Text("\" FileVer=\"\"");
}

void WritePosition(CCrashReportWriter& w, const char* attribute, std::uintptr_t address)
{
    // The result can be ignored: for an address without a file, Locate leaves section 0, the
    // address as offset and an empty path, which are written as they are. g_position is
    // overwritten by each call, so nothing may rely on it afterwards.
    CCrashModuleMap::Locate(address, g_position);
    w.Text(attribute);
    w.Text("=\"");
    w.Hex(g_position.section, 4);
    w.Char(':');
    w.Hex(g_position.offset, 8);
    w.Text("\" Module=\"");
    w.Escaped(g_position.path);
    w.Text("\" ");
    WriteFileAttributes(w, g_position.path);
}

void WriteStackItem(CCrashReportWriter& w, const StackItem& item)
{
    w.Tabs(3);
    w.Text("<StackItem Address=\"");
    w.Hex(item.address, 16);
    w.Text("\" Frame=\"");
    w.Hex(item.frame, 16);
    w.Text("\" ");
    WritePosition(w, "Position", item.address);
    w.Text(" />\r");
}

void WriteRegister(CCrashReportWriter& w, const char* name, std::uint64_t value, int width)
{
    w.Text("  ");
    w.Text(name);
    w.Text("=\"");
    w.Hex(value, width);
    w.Text("\"");
}

void WriteRegisters(CCrashReportWriter& w, const Registers& r)
{
    w.Tabs(1);
    w.Text("<Registers");
    WriteRegister(w, "RAX", static_cast<std::uint64_t>(r.rax), 16);
    WriteRegister(w, "RBX", static_cast<std::uint64_t>(r.rbx), 16);
    WriteRegister(w, "RCX", static_cast<std::uint64_t>(r.rcx), 16);
    WriteRegister(w, "RDX", static_cast<std::uint64_t>(r.rdx), 16);
    WriteRegister(w, "RSI", static_cast<std::uint64_t>(r.rsi), 16);
    WriteRegister(w, "RDI", static_cast<std::uint64_t>(r.rdi), 16);
    w.Text(" \r\t\t\t  ");
    WriteRegister(w, "R8", static_cast<std::uint64_t>(r.r8), 16);
    WriteRegister(w, "R9", static_cast<std::uint64_t>(r.r9), 16);
    WriteRegister(w, "R10", static_cast<std::uint64_t>(r.r10), 16);
    WriteRegister(w, "R11", static_cast<std::uint64_t>(r.r11), 16);
    WriteRegister(w, "R12", static_cast<std::uint64_t>(r.r12), 16);
    WriteRegister(w, "R13", static_cast<std::uint64_t>(r.r13), 16);
    WriteRegister(w, "R14", static_cast<std::uint64_t>(r.r14), 16);
    WriteRegister(w, "R15", static_cast<std::uint64_t>(r.r15), 16);
    w.Text(" \r\t\t\t  ");
    WriteRegister(w, "CS", r.cs, 8);
    WriteRegister(w, "RIP", static_cast<std::uint64_t>(r.rip), 16);
    w.Text(" \r\t\t\t  ");
    WriteRegister(w, "SS", r.ss, 8);
    WriteRegister(w, "RSP", static_cast<std::uint64_t>(r.rsp), 16);
    WriteRegister(w, "RBP", static_cast<std::uint64_t>(r.rbp), 16);
    w.Text(" \r\t\t\t  ");
    WriteRegister(w, "DS", r.ds, 8);
    WriteRegister(w, "ES", r.es, 8);
    WriteRegister(w, "FS", r.fs, 8);
    WriteRegister(w, "GS", r.gs, 8);
    w.Text(" \r\t\t\t    Flags=\"");
    // The upper half of the 64-bit flags register is reserved, so eight digits hold everything.
    w.Hex(static_cast<std::uint64_t>(r.flags) & 0xFFFFFFFFu, 8);
    w.Text("\" >\r\t</Registers>\r");
}

// The call stack: the system's unwinder from the faulting instruction on, like the
// image-help walk; when it does not reach the faulting frame, the chain of frame pointers.
void WriteCallStack(CCrashReportWriter& w, const Registers& r)
{
    w.Tabs(1);
    w.Text("<CallStack>\r");
    // Index of the faulting frame among the collected ones. It stays -1 when the unwinder never
    // reported exactly the RIP of the signal context, and that selects the frame pointer walk.
    int first = -1;
    for (int i = 0; i < g_unwoundCount; ++i) {
        if (g_unwound[i].address == static_cast<std::uintptr_t>(r.rip)) {
            first = i;
            break;
        }
    }
    w.Tabs(2);
    if (first >= 0) {
        w.Text("<StackWalk type=\"ImageHlp\">\r");
        // The walk ends at the outermost frame, which has no code address or frame.
        for (int i = first; i < g_unwoundCount && i - first < kMaxUnwoundItems; ++i) {
            // A zero address is accepted for the first item only: a call through a null function
            // pointer faults with RIP 0, and that frame is the one of interest.
            if (g_unwound[i].frame == 0 || (i > first && g_unwound[i].address == 0))
                break;
            WriteStackItem(w, g_unwound[i]);
        }
    } else {
        w.Text("<StackWalk type=\"Intel\">\r");
        StackItem item{static_cast<std::uintptr_t>(r.rip), static_cast<std::uintptr_t>(r.rbp)};
        WriteStackItem(w, item);
        std::uintptr_t frame = item.frame;
        for (int n = 1; n < kMaxFramePointerItems; ++n) {
            std::uintptr_t words[2] = {};
            if (!Readable(frame, words, sizeof words))
                break;
            // With frame pointers in use, the word at RBP is the caller's saved RBP and the word
            // above it is the return address.
            const std::uintptr_t next = words[0];
            // The stack grows downwards, so a caller's frame must lie higher. Requiring that also
            // rules out loops in a damaged chain.
            if (next % sizeof(std::uintptr_t) != 0 || next <= frame)
                break;
            std::uintptr_t probe[2];
            // The next frame is probed before it is written, so that a bad saved value does not
            // turn into a stack item.
            if (!Readable(next, probe, sizeof probe))
                break;
            WriteStackItem(w, StackItem{words[1], next});
            frame = next;
        }
    }
    w.Tabs(2);
    w.Text("</StackWalk>\r");
    w.Tabs(1);
    w.Text("</CallStack>\r");
}

void WriteTime(CCrashText<64>& text, const CrashTime& t, char dateTimeSeparator, char timeSeparator)
{
    text.AppendDec(static_cast<std::uint64_t>(t.year), 4);
    text.Put('-');
    text.AppendDec(static_cast<std::uint64_t>(t.month), 2);
    text.Put('-');
    text.AppendDec(static_cast<std::uint64_t>(t.day), 2);
    text.Put(dateTimeSeparator);
    text.AppendDec(static_cast<std::uint64_t>(t.hour), 2);
    text.Put(timeSeparator);
    text.AppendDec(static_cast<std::uint64_t>(t.minute), 2);
    text.Put(timeSeparator);
    text.AppendDec(static_cast<std::uint64_t>(t.second), 2);
    text.Put('.');
    text.AppendDec(static_cast<std::uint64_t>(t.millisecond), 3);
}

// Creates each missing folder of the path.
void MakeFolders(const char* folder)
{
    // Folders are made at each slash, so the path has to end in one, as Install ensures: "/a/b/"
    // makes "/a/" and then "/a/b/". The root is skipped, and errors are ignored because most parts
    // usually exist; a folder that is really missing shows up when the report is opened.
    CCrashText<kCrashPathCapacity> prefix;
    for (const char* p = folder; *p != '\0'; ++p) {
        prefix.Put(*p);
        if (*p == '/' && prefix.Length() > 1)
            ::mkdir(prefix.Get(), 0700);
    }
}

void WriteReport(int signal, const siginfo_t* info, const ucontext_t* context)
{
    const Registers r = ReadRegisters(context);
    const auto faultAddress = reinterpret_cast<std::uintptr_t>(info->si_addr);
    const auto stackPointer = static_cast<std::uintptr_t>(r.rsp);
    // Both tests add the reach instead of subtracting it, since unsigned subtraction would wrap
    // for small addresses. A fault 8 bytes below RSP counts as an overflow; a null pointer access,
    // far from the stack, does not.
    const bool stackOverflow = signal == SIGSEGV && faultAddress + kStackOverflowReach >= stackPointer &&
                               faultAddress <= stackPointer + kStackOverflowReach;
    const std::uint32_t code = CrashExceptionCode(signal, info->si_code, stackOverflow, g_uncaughtException.load());

    // The walk goes first: should it hang, no half-written report is left behind.
    UnsafeUnwind();

    const CrashTime now = CCrashSystemInfo::LocalNow();
    CCrashText<64> fileTime;
    // The file name takes hyphens in the time where the report itself has colons.
    WriteTime(fileTime, now, ' ', '-');
    CCrashText<64> reportTime;
    WriteTime(reportTime, now, ' ', ':');

    // The report appears under its name only once complete.
    MakeFolders(g_folder);
    CCrashText<kCrashPathCapacity> path;
    path.Append(g_folder);
    path.Append(g_exeName);
    path.Put(' ');
    path.Append(fileTime.Get());
    path.Append("[0].xml");
    CCrashText<kCrashPathCapacity> partial;
    partial.Append(path.Get());
    partial.Append(".part");
    // A cut path would name a different file, so no report is written at all.
    if (path.WasCut() || partial.WasCut())
        return;
    // The report can hold private details, so only the owner may read it. A symbolic link under
    // this name makes the open fail instead of being followed.
    const int fd = ::open(partial.Get(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;

    bool complete = false;
    {
        // The inner block ends the writer's life before the descriptor is synced and closed, so
        // its destructor cannot flush into a closed one.
        CCrashReportWriter w(fd);
        w.Text("<?xml version=\"1.0\" encoding=\"gb2312\" ?>\n");
        w.Text("<ErrorReport Exe=\"");
        w.Escaped(g_exePath);
        w.Text("\" ");
        WriteFileAttributes(w, g_exePath);
        w.Text(" Time=\"");
        w.Text(reportTime.Get());
        w.Text("\">\n");

        w.Tabs(1);
        w.Text("<ReportVersion Version=\"1.5.0.0\" />\r");

        w.Tabs(1);
        w.Text("<Exception Code=\"");
        w.Hex(code, 8);
        w.Text("\"  Name=\"");
        w.Text(CrashExceptionName(code));
        w.Text("\" Addr=\"");
        w.Hex(static_cast<std::uint64_t>(r.rip), 16);
        w.Text("\" ");
        WritePosition(w, "ModuleAddr", static_cast<std::uintptr_t>(r.rip));
        w.Text(">\r");
        w.Tabs(1);
        w.Text("</Exception>\r");

        WriteRegisters(w, r);

        w.Tabs(1);
        w.Text("<ProcessInfo>\r");
        CCrashSystemInfo::WriteProcessMemory(w);
        w.Tabs(1);
        w.Text("</ProcessInfo>\r");

        // Loaded once into a local, so the pointer tested is the pointer called, even if another
        // thread changes it meanwhile.
        if (const CCrashReporter::ProductInfoWriter product = g_productWriter.load()) {
            w.Tabs(1);
            w.Text("<ExtraSoftInfo>\n");
            product(w);
            w.Tabs(1);
            w.Text("</ExtraSoftInfo>\n");
        }

        WriteCallStack(w, r);
        CCrashSystemInfo::WriteSystem(w);
        w.Text("</ErrorReport>\n");
        // Taken after the last text, since only this flush shows whether the tail of the report
        // reached the file.
        complete = w.Flush() && !w.Failed();
    }
    // The data is forced to disk before the rename, so that the final name does not appear ahead
    // of its contents. fsync stands first in the condition so that it runs in either case.
    complete = ::fsync(fd) == 0 && complete;
    ::close(fd);
    if (complete)
        ::rename(partial.Get(), path.Get());
    else
        ::unlink(partial.Get());
}

void OnFatalSignal(int signal, siginfo_t* info, void* context)
{
    const long self = CurrentThreadId();
    int expected = 0;
    // The exchange is atomic, so when several threads fault together exactly one passes and the
    // others take the branch below.
    if (!g_reported.compare_exchange_strong(expected, 1)) {
        g_lateFaults.fetch_add(1);
        // A fault while this thread writes the report: the report cannot go on.
        if (g_reportingThread.load() == self)
            EndProcess(signal);
        // Another thread is writing it; it ends the process when done.
        for (;;)
            ::pause();
    }
    // Stored before any report work starts, so that a fault in WriteReport is recognised as this
    // thread's own and ends the process instead of waiting for itself.
    g_reportingThread.store(self);
    ::alarm(kReportSeconds);
    WriteReport(signal, info, static_cast<const ucontext_t*>(context));
    EndProcess(signal);
}

[[noreturn]] void OnTerminate()
{
    // Must be set before the previous handler runs, because that one normally aborts and does not
    // return; WriteReport reads the flag when it chooses the exception code.
    g_uncaughtException.store(true);
    if (g_previousTerminate != nullptr)
        g_previousTerminate();
    std::abort();
}

}  // namespace

CCrashReporter& CCrashReporter::Instance()
{
    static CCrashReporter reporter;
    return reporter;
}

bool CCrashReporter::Install(const std::string& reportFolder)
{
    // Later calls change nothing: the folder of the first successful call stays in use.
    if (m_installed)
        return true;
    std::string folder = reportFolder.empty() ? plat::UserDataFolder() + kReportFolder : reportFolder;
    if (folder.back() != '/')
        folder.push_back('/');
    // The terminator needs a byte as well, so a length equal to the array's size is already too
    // long. Nothing has been installed at this point, and the call may be repeated with a shorter
    // folder.
    if (folder.size() >= sizeof g_folder)
        return false;
    std::memcpy(g_folder, folder.c_str(), folder.size() + 1);

    // readlink writes no terminator, hence the byte kept back and the zero set by hand. On failure
    // n is -1, and both the path and the name become empty.
    const ssize_t n = ::readlink("/proc/self/exe", g_exePath, sizeof g_exePath - 1);
    g_exePath[n > 0 ? n : 0] = '\0';
    const char* slash = std::strrchr(g_exePath, '/');
    g_exeName = slash != nullptr ? slash + 1 : g_exePath;

    CCrashSystemInfo::Snapshot();
    // The unwinder finds its tables on first use; that first use happens now, not after a
    // fault.
    UnsafeUnwind();

    // An alternate stack belongs to the calling thread alone. Other threads run the handler on
    // their ordinary stacks.
    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = &OnFatalSignal;
    // SA_NODEFER: a fault inside the handler enters it again and ends the process, instead of
    // being held back while the handler runs.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (const int signal : kFatalSignals)
        ::sigaction(signal, &action, nullptr);
    // The previous handler is kept so that OnTerminate can pass control on to it.
    g_previousTerminate = std::set_terminate(&OnTerminate);
    m_installed = true;
    return true;
}

void CCrashReporter::SetProductInfoWriter(ProductInfoWriter writer)
{
    // The writer is called from inside the signal handler, so it must neither allocate nor take
    // locks. Null leaves the product section out.
    g_productWriter.store(writer);
}

void CCrashReporter::SetDisplayInfo(const CrashDisplayInfo& display)
{
    CCrashSystemInfo::SetDisplay(display);
}

void CCrashReporter::WriteCalvoxProductInfo(CCrashReportWriter& w)
{
    w.Tabs(2);
    w.Text("<ProductInfo name=\"calvox\">\n");
    w.Tabs(2);
    w.Text("</ProductInfo>\n");
}

int CCrashReporter::LateFaults()
{
    // Counts entries into the handler after the first fault had claimed the report, from the same
    // thread or from others.
    return g_lateFaults.load();
}
