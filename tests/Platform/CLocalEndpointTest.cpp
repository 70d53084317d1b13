#include "Platform/CLocalEndpoint.h"

#include "Platform/Folders.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace {

constexpr const char* kName = "ostrel";

class LocalEndpoint : public ::testing::Test {
protected:
    void SetUp() override { plat::SetUserFolders(m_temp.File("config"), m_temp.File("data"), m_temp.File("run")); }
    void TearDown() override { plat::SetUserFolders("", "", ""); }

    bool Listen()
    {
        return m_endpoint.Listen(kName, [this](const plat::LocalMessage& m) { m_received.push_back(m); });
    }

    // Everything a test waits for is in the kernel before it pumps, so a bounded number of
    // turns of the event loop delivers it; nothing waits on a clock.
    template <typename Done> bool Pump(Done done)
    {
        for (int i = 0; i < 200 && !done(); ++i)
            QCoreApplication::processEvents();
        return done();
    }

    // A raw client for frames that Send would never build.
    int RawConnect()
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = CLocalEndpoint::SocketPath(kName);
        std::memcpy(address.sun_path, path.data(), path.size());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    TempFolder m_temp;
    CLocalEndpoint m_endpoint;
    std::vector<plat::LocalMessage> m_received;
};

TEST_F(LocalEndpoint, MessagesArriveInOrderOnTheEventLoop)
{
    ASSERT_TRUE(Listen()) << m_endpoint.ErrorText();
    plat::LocalMessage restore{"WM_CALVOX_RESTORE", 0, 0, 0, {}};
    plat::LocalMessage copyData{"", 0x004A, 7, -1, std::string("sell\0\xD6\xD0", 7)};
    ASSERT_TRUE(CLocalEndpoint::Send(kName, restore));
    ASSERT_TRUE(CLocalEndpoint::Send(kName, copyData));
    EXPECT_TRUE(m_received.empty());  // nothing is delivered outside the event loop
    ASSERT_TRUE(Pump([&] { return m_received.size() == 2; }));
    EXPECT_EQ(m_received[0], restore);
    EXPECT_EQ(m_received[1], copyData);
}

TEST_F(LocalEndpoint, BadFramesDropTheirConnectionOnly)
{
    ASSERT_TRUE(Listen());
    plat::LocalMessage tooBig;
    tooBig.data.assign(plat::kMaxLocalMessageData + 1, 'x');
    std::string error;
    EXPECT_FALSE(CLocalEndpoint::Send(kName, tooBig, &error));
    EXPECT_FALSE(error.empty());

    // A header that announces more data than a frame may carry, and plain garbage.
    std::string header(32, '\0');
    header.replace(0, 6, "CVXM\x01\x00", 6);
    const std::uint32_t huge = plat::kMaxLocalMessageData + 1;
    for (int i = 0; i < 4; ++i)
        header[28 + i] = static_cast<char>((huge >> (8 * i)) & 0xFF);
    for (const std::string& bad : {header, std::string("GET / HTTP/1.0\r\n\r\n")}) {
        const int fd = RawConnect();
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bad.data(), bad.size()), static_cast<ssize_t>(bad.size()));
        ::close(fd);
    }
    ASSERT_TRUE(Pump([&] { return m_endpoint.RejectedFrames() == 2; }));
    EXPECT_TRUE(m_received.empty());

    ASSERT_TRUE(CLocalEndpoint::Send(kName, plat::LocalMessage{"WM_OK", 0, 1, 2, "d"}));
    ASSERT_TRUE(Pump([&] { return m_received.size() == 1; }));
    EXPECT_EQ(m_received[0].name, "WM_OK");
}

TEST_F(LocalEndpoint, NameTakenByALiveEndpointStaleSocketReplaced)
{
    ASSERT_TRUE(Listen());
    CLocalEndpoint second;
    EXPECT_FALSE(second.Listen(kName, [](const plat::LocalMessage&) {}));
    EXPECT_FALSE(second.ErrorText().empty());
    m_endpoint.Close();
    EXPECT_FALSE(CLocalEndpoint::Send(kName, plat::LocalMessage{}));

    // A socket file left by a crashed program: bound, never listening.
    const std::string path = CLocalEndpoint::SocketPath(kName);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
    ASSERT_TRUE(Listen()) << m_endpoint.ErrorText();
    ASSERT_TRUE(CLocalEndpoint::Send(kName, plat::LocalMessage{"WM_AGAIN", 0, 0, 0, {}}));
    ASSERT_TRUE(Pump([&] { return m_received.size() == 1; }));

    // Something that is not a socket is not removed.
    m_endpoint.Close();
    std::ofstream(path) << "not a socket";
    EXPECT_FALSE(Listen());
}

TEST_F(LocalEndpoint, HandlerMayCloseTheEndpoint)
{
    int calls = 0;
    ASSERT_TRUE(m_endpoint.Listen(kName, [&](const plat::LocalMessage&) {
        ++calls;
        m_endpoint.Close();
    }));
    ASSERT_TRUE(CLocalEndpoint::Send(kName, plat::LocalMessage{"A", 0, 0, 0, {}}));
    ASSERT_TRUE(CLocalEndpoint::Send(kName, plat::LocalMessage{"B", 0, 0, 0, {}}));
    ASSERT_TRUE(Pump([&] { return calls == 1; }));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(m_endpoint.IsListening());
}

TEST_F(LocalEndpoint, AnotherUserIsTurnedAway)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    ASSERT_TRUE(Listen());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another user as far as the peer credentials go (effective uid), while file access
        // (fs uid 0) still reaches the private folder: the socket's own check must refuse it.
        if (::setresuid(static_cast<uid_t>(-1), 65534, static_cast<uid_t>(-1)) != 0)
            ::_exit(2);
        ::setfsuid(0);
        // A raw client: Send itself would already refuse an endpoint of another user.
        std::string frame;
        const int fd = RawConnect();
        if (fd < 0 || !plat::EncodeLocalFrame(plat::LocalMessage{"WM_EVIL", 0, 0, 0, {}}, frame))
            ::_exit(3);
        const bool written = ::write(fd, frame.data(), frame.size()) == static_cast<ssize_t>(frame.size());
        ::_exit(written ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(Pump([&] { return m_endpoint.RejectedPeers() == 1; }));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(m_received.empty());
}

}  // namespace
