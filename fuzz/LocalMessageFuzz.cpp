// The local endpoint's frames (what another process of the user writes to its socket) and the
// single-instance hand-off that reads them, without the crash report.
//
// Input: one byte of switches, one byte for the size of the pieces the stream is written in,
// a length-prefixed text (a second start's command line, a window title), then the stream of
// frames. The stream is decoded as the endpoint decodes it, piece by piece: every frame it
// accepts must encode to exactly the bytes it was read from. Then the same pieces go through
// a real endpoint to the hand-off of a running instance, which raises its windows for an
// activation message and passes the exit and restart messages to its frame.
#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "Host/CInstanceHandOff.h"
#include "Platform/CLocalEndpoint.h"
#include "Platform/CWnd.h"
#include "Platform/Folders.h"
#include "Platform/LocalMessage.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Poll passes of the endpoint per run: a stream is read in far fewer; the cap only ends a
// run whose endpoint stopped reading.
constexpr int kMaxEventPasses = 1000;

struct SInstance {
    std::unique_ptr<QApplication> app;
    CWnd frame;  // the running instance's frame: receives the exit and restart messages
    std::unique_ptr<CWidgetWnd> main;
    std::unique_ptr<CWidgetWnd> login;
    CInstanceHandOff handOff;
    QTimer wake;  // keeps an event-loop wait from sleeping past a lost wake-up
};
SInstance* g_instance = nullptr;

void DecodeAsTheEndpointDoes(std::span<const std::uint8_t> stream, std::size_t piece)
{
    std::string buffer;
    while (!stream.empty()) {
        const auto part = stream.first(std::min(piece, stream.size()));
        stream = stream.subspan(part.size());
        buffer.append(CFuzzInput::Text(part));
        for (;;) {
            plat::LocalMessage message;
            std::size_t consumed = 0;
            const auto status = plat::DecodeLocalFrame(buffer, message, consumed);
            if (status == plat::LocalFrameStatus::Invalid)
                return;
            if (status == plat::LocalFrameStatus::NeedMore)
                break;
            CALVOX_FUZZ_CHECK(consumed > 0 && consumed <= buffer.size() && consumed <= plat::kMaxLocalFrameSize);
            std::string again;
            CALVOX_FUZZ_CHECK(plat::EncodeLocalFrame(message, again));
            CALVOX_FUZZ_CHECK(again == std::string_view(buffer).substr(0, consumed));
            buffer.erase(0, consumed);
        }
    }
}

bool PeerHasHungUp(int fd)
{
    char byte = 0;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

void SendToTheRunningInstance(std::span<const std::uint8_t> stream, std::size_t piece)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = CLocalEndpoint::SocketPath(CInstanceHandOff::kInstanceName);
    std::memcpy(address.sun_path, path.data(), std::min(path.size(), sizeof address.sun_path - 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        std::abort();
    while (!stream.empty()) {
        const auto part = stream.first(std::min(piece, stream.size()));
        stream = stream.subspan(part.size());
        if (::send(fd, part.data(), part.size(), MSG_NOSIGNAL) < 0)
            break;  // the endpoint dropped a stream it could not read
        QApplication::processEvents();
    }
    ::shutdown(fd, SHUT_WR);
    for (int pass = 0; pass < kMaxEventPasses && !PeerHasHungUp(fd); ++pass)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The instance's private folders: its socket and its registry file stay in the scratch.
    const std::string& scratch = FuzzScratchFolder();
    plat::SetUserFolders(scratch + "c", scratch + "d", scratch + "r");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    auto* instance = new SInstance;
    instance->app = std::make_unique<QApplication>(*argc, *argv);
    (void)instance->frame.CreateMessageWindow();
    // Windows the activation can find by title, and one it cannot.
    instance->main = std::make_unique<CWidgetWnd>();
    (void)instance->main->CreateWidgetWindow(new QWidget);
    instance->main->SetWindowText("Ostrel 网上交易");
    instance->login = std::make_unique<CWidgetWnd>();
    (void)instance->login->CreateWidgetWindow(new QWidget);
    instance->login->SetWindowText("用户登录");
    if (!instance->handOff.Listen(instance->frame.GetSafeHwnd()))
        std::abort();
    instance->wake.start(100);
    g_instance = instance;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzInput input(data, size);
    const std::uint8_t switches = input.Byte();
    const std::uint8_t cut = input.Byte();
    const std::size_t piece = cut == 0 ? 4096 : cut;
    const std::string text(CFuzzInput::Text(input.Chunk(512)));
    const auto stream = input.Rest();

    DecodeAsTheEndpointDoes(stream, piece);
    SendToTheRunningInstance(stream, piece);

    // The second start's side: the command line's tail, stored for the running instance.
    if (const auto tail = CInstanceHandOff::SelWndTail(text))
        CALVOX_FUZZ_CHECK(tail->rfind(CInstanceHandOff::kSelWndSwitch, 0) == 0);
    if ((switches & 1) != 0)
        (void)CInstanceHandOff::StoreSelWnd("Fuzz", text);
    const std::size_t zero = text.find('\0');
    (void)CInstanceHandOff::TitleMatches("Ostrel 网上交易", text.substr(0, zero),
                                         zero == std::string::npos ? std::string() : text.substr(zero + 1));
    return 0;
}
