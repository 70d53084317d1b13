/*
 * Checks the exact bytes the crash report writer sends to a file descriptor. Each case is a small
 * function that drives a writer, paired with the output expected of it. Written runs that function
 * on a writer at one end of a pipe, and reads the other end once the writer is gone.
 */
#include "Host/CCrashReportWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>

namespace {

// What the writer puts into a pipe.
std::string Written(const std::function<void(CCrashReportWriter&)>& write)
{
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    {
        // The inner scope destroys the writer before the pipe is closed and read, so output it
        // still holds arrives too.
        CCrashReportWriter writer(fds[1]);
        write(writer);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[4096];
    // Reading starts only after all is written, so a case must fit into the pipe's buffer: the
    // largest is 3000 * 4 = 12000 bytes, against 65536 by default on Linux.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    return out;
}

struct WriteCase {
    const char* name;
    std::function<void(CCrashReportWriter&)> write;
    std::string bytes;
};

class CrashReportWriter : public ::testing::TestWithParam<WriteCase> {};

TEST_P(CrashReportWriter, WritesTheBytes)
{
    EXPECT_EQ(Written(GetParam().write), GetParam().bytes);
}

const WriteCase kWriteCases[] = {
    {"lineFeedBecomesCrLf", [](auto& w) { w.Text("a\nb\rc\n"); }, "a\r\nb\rc\r\n"},
    {"codePageBytesPass", [](auto& w) { w.Text("C++ \xD2\xEC\xB3\xA3"); }, "C++ \xD2\xEC\xB3\xA3"},
    {"markupIsEscaped", [](auto& w) { w.Escaped("a&b<c>\"d'"); }, "a&amp;b&lt;c&gt;&quot;d&apos;"},
    {"utf8BecomesReferences", [](auto& w) { w.Escaped("/opt/交易/x"); }, "/opt/&#x4ea4;&#x6613;/x"},
    {"fourByteCharacter", [](auto& w) { w.Escaped("\xF0\x9F\x98\x80"); }, "&#x1f600;"},
    {"brokenUtf8",
     [](auto& w) {
         // The literal is split because "\xBAb" would take the b as another hex digit.
         w.Escaped("a\xE4\xBA"
                   "b");
     },
     "a&#xfffd;&#xfffd;b"},
    {"overlongForm", [](auto& w) { w.Escaped("\xE0\x80\xAF"); }, "&#xfffd;"},
    {"controlCharacters", [](auto& w) { w.Escaped("a\tb\nc"); }, "a?b?c"},
    {"hexWidths", [](auto& w) { w.Hex(0xC0000005, 8), w.Char(' '), w.Hex(0x2A, 16), w.Char(' '), w.Hex(0x123, 2); },
     "c0000005 000000000000002a 123"},
    {"decimalWidths", [](auto& w) { w.Dec(7, 3), w.Char(' '), w.Dec(2024, 2), w.Char(' '), w.Dec(0); }, "007 2024 0"},
    {"largeOutputIsFlushedInPieces",
     [](auto& w) {
         for (int i = 0; i < 3000; ++i)
             w.Text("ab\n");
     },
     [] {
         std::string s;
         for (int i = 0; i < 3000; ++i)
             s += "ab\r\n";
         return s;
     }()},
};
INSTANTIATE_TEST_SUITE_P(Host, CrashReportWriter, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
