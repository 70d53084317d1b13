#include "Host/CEndRequests.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <utility>

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The write end of the instance's pipe, for the handler (-1: none).
volatile sig_atomic_t g_writeEnd = -1;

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

CEndRequests::CEndRequests(std::function<void()> onRequest) : m_onRequest(std::move(onRequest))
{
    if (g_writeEnd >= 0 || ::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { Drain(); });
    g_writeEnd = m_pipe[1];
    SetDisposition(&OnEndSignal);
}

CEndRequests::~CEndRequests()
{
    if (m_notifier == nullptr)
        return;
    SetDisposition(SIG_DFL);
    g_writeEnd = -1;
    m_notifier.reset();
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void CEndRequests::Drain()
{
    char bytes[16];
    bool requested = false;
    while (::read(m_pipe[0], bytes, sizeof bytes) > 0)
        requested = true;
    if (requested && m_onRequest)
        m_onRequest();
}
