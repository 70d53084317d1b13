#include "Host/CEndRequests.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <utility>

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe the handler writes into (-1: none), made by the first CatchEarly or instance.
int g_endPipe[2] = {-1, -1};
// The write end, for the handler (-1: the signals are not caught).
volatile sig_atomic_t g_writeEnd = -1;
// Whether an instance listens.
bool g_listening = false;

extern "C" void OnEndSignal(int signal)
{
    const int savedErrno = errno;
    const auto byte = static_cast<char>(signal);
    // A full pipe already holds a request: the byte may be dropped.
    if (g_writeEnd >= 0)
        (void)!::write(g_writeEnd, &byte, 1);
    errno = savedErrno;
}

void SetDisposition(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : kEndSignals)
        ::sigaction(signal, &action, nullptr);
}

}  // namespace

bool CEndRequests::CatchEarly()
{
    if (g_writeEnd >= 0)
        return true;
    if (g_endPipe[0] < 0 && ::pipe2(g_endPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_endPipe[0] = g_endPipe[1] = -1;
        return false;
    }
    g_writeEnd = g_endPipe[1];
    SetDisposition(&OnEndSignal);
    return true;
}

CEndRequests::CEndRequests(std::function<void()> onRequest) : m_onRequest(std::move(onRequest))
{
    if (g_listening || !CatchEarly())
        return;
    g_listening = true;
    m_notifier = std::make_unique<QSocketNotifier>(g_endPipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { Drain(); });
}

CEndRequests::~CEndRequests()
{
    if (m_notifier == nullptr)
        return;
    SetDisposition(SIG_DFL);
    g_writeEnd = -1;
    m_notifier.reset();
    ::close(g_endPipe[0]);
    ::close(g_endPipe[1]);
    g_endPipe[0] = g_endPipe[1] = -1;
    g_listening = false;
}

void CEndRequests::Drain()
{
    char bytes[16];
    bool requested = false;
    while (::read(g_endPipe[0], bytes, sizeof bytes) > 0)
        requested = true;
    if (requested && m_onRequest)
        m_onRequest();
}
