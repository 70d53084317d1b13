/*
 * Checks how errno values become WSA numbers, that the last error is kept per thread, and the
 * texts for error numbers. Each row of the table becomes a test instance of its own, named by the
 * row's first field.
 */
#include "Platform/SocketErrors.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cerrno>
#include <thread>

namespace {

struct ErrnoCase {
    const char* name;
    int posix;
    int wsa;
    // GoogleTest finds this by argument lookup and prints the row's name instead of its raw bytes.
    friend void PrintTo(const ErrnoCase& c, std::ostream* os) { *os << c.name; }
};

class SocketErrorFromErrno : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(SocketErrorFromErrno, GivesTheNumberCallersTestFor)
{
    EXPECT_EQ(plat::SocketErrorFromErrno(GetParam().posix), GetParam().wsa);
}

// Several errno values may share one number, as EPIPE and ECONNRESET do; ENOEXEC stands for those
// without a counterpart.
const ErrnoCase kErrnoCases[] = {
    {"none", 0, 0},
    {"wouldBlock", EAGAIN, WSAEWOULDBLOCK},
    {"connectUnderWay", EINPROGRESS, WSAEWOULDBLOCK},
    {"invalid", EINVAL, WSAEINVAL},
    {"refused", ECONNREFUSED, WSAECONNREFUSED},
    {"reset", ECONNRESET, WSAECONNRESET},
    {"brokenPipe", EPIPE, WSAECONNRESET},
    {"timedOut", ETIMEDOUT, WSAETIMEDOUT},
    {"unknown", ENOEXEC, WSASYSCALLFAILURE},
};

INSTANTIATE_TEST_SUITE_P(SocketErrors, SocketErrorFromErrno, ::testing::ValuesIn(kErrnoCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SocketErrors, TheLastErrorBelongsToEachThread)
{
    plat::WSASetLastError(WSAEWOULDBLOCK);
    // Starts at -1 so that a 0 proves the thread really read its own, untouched error.
    int other = -1;
    std::thread([&] { other = plat::WSAGetLastError(); }).join();
    EXPECT_EQ(other, 0);
    EXPECT_EQ(plat::WSAGetLastError(), WSAEWOULDBLOCK);
}

TEST(SocketErrors, EveryNumberHasAText)
{
    EXPECT_EQ(plat::SocketErrorText(WSAECONNREFUSED), "目标主机拒绝连接。");
    EXPECT_EQ(plat::SocketErrorText(12345), "未知错误。");
}

}  // namespace
