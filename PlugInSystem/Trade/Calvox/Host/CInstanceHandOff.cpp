/*
 * Decides whether this process is the first instance and carries requests from later starts to it.
 * The first one takes the lock with AcquireInstance and then calls Listen; a second one uses
 * StoreSelWnd and AskToActivate, which writes the message that OnLocalMessage takes apart on the
 * other side. Lock and endpoint share one name, so both processes find each other without further
 * set-up.
 */
#include "Host/CInstanceHandOff.h"

#include "Common/Messages/ExitUpdateMessages.h"
#include "Platform/RegistryStore.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "Platform/Widgets/WindowActivation.h"
#include "Platform/WindowMessages.h"

#include <QWidget>

#include <cstdio>

namespace {

// The outside messages the running instance accepts for its frame (the updater's and the
// trading screen's exit and restart requests); any other name is dropped.
bool IsFrameMessage(const std::string& name)
{
    return name == MessageName::WM_MAINFRM_EXIT_WITHOUT_EXITDLG || name == MessageName::WM_CALVOX_EXIT_SETUP ||
           name == MessageName::WM_CALVOX_SETUP_RESTART;
}

}  // namespace

CInstanceHandOff::Start CInstanceHandOff::AcquireInstance()
{
    if (m_lock.Acquire(kInstanceName))
        return Start::First;
    // Asked only after Acquire failed, to tell a lock held by another process from one that could
    // not be made.
    if (m_lock.HeldElsewhere())
        return Start::Second;
    std::fprintf(stderr, "Ostrel: running without the single-instance lock: %s\n", m_lock.ErrorText().c_str());
    return Start::First;
}

void CInstanceHandOff::ReleaseInstance()
{
    m_lock.Release();
}

bool CInstanceHandOff::Listen(HWND frame)
{
    // Stored before the check below, so a repeated call redirects messages to the new frame while
    // the open endpoint stays as it is.
    m_frame = frame;
    if (m_endpoint.IsListening())
        return true;
    // The callback keeps this object's address, so the object must stay in place while the
    // endpoint listens.
    const bool listening =
        m_endpoint.Listen(kInstanceName, [this](const plat::LocalMessage& message) { OnLocalMessage(message); });
    if (!listening)
        std::fprintf(stderr, "Ostrel: no local endpoint: %s\n", m_endpoint.ErrorText().c_str());
    return listening;
}

void CInstanceHandOff::StopListening()
{
    m_endpoint.Close();
}

void CInstanceHandOff::OnLocalMessage(const plat::LocalMessage& message)
{
    if (message.name == kActivateMessage) {
        // Splits at the first zero byte: "App", zero, "Login" gives zero = 3 and the two names.
        // Without a zero byte, substr takes the whole data as the application name and the login
        // name stays empty.
        const std::size_t zero = message.data.find('\0');
        const std::string appName = message.data.substr(0, zero);
        const std::string loginName = zero == std::string::npos ? std::string() : message.data.substr(zero + 1);
        ActivateMatchingWindows(appName, loginName);
        return;
    }
    // Posted rather than sent, so the endpoint's callback returns before the frame starts its
    // exit. The message data is not passed on.
    if (IsFrameMessage(message.name))
        plat::PostMessage(m_frame, plat::RegisterWindowMessage(message.name.c_str()), 0, 0);
}

bool CInstanceHandOff::AskToActivate(const std::string& appName, const std::string& loginName)
{
    plat::LocalMessage message;
    message.name = kActivateMessage;
    message.data = appName;
    // Appended as a single character; adding "\0" as a C string would add nothing and the two
    // names would run together.
    message.data.push_back('\0');
    message.data += loginName;
    return CLocalEndpoint::Send(kInstanceName, message);
}

std::optional<std::string> CInstanceHandOff::SelWndTail(const std::string& commandLine)
{
    const std::size_t at = commandLine.find(kSelWndSwitch);
    if (at == std::string::npos)
        return std::nullopt;
    // Runs to the end of the line, not of the argument: "host /selwnd=5 /x" gives "/selwnd=5 /x".
    return commandLine.substr(at);
}

bool CInstanceHandOff::StoreSelWnd(const std::string& companyName, const std::string& commandLine)
{
    const auto tail = SelWndTail(commandLine);
    // Without the switch nothing is written, so a value stored earlier stays.
    if (!tail)
        return false;
    return plat::RegSetString("SOFTWARE\\" + companyName, kSelWndValue, *tail);
}

bool CInstanceHandOff::TitleMatches(const std::string& title, const std::string& appName, const std::string& loginName)
{
    // An empty name must be ruled out first, since find on an empty string succeeds at position 0
    // and would match every title.
    if (!appName.empty() && title.find(appName) != std::string::npos)
        return true;
    return !loginName.empty() && title.find(loginName) != std::string::npos;
}

int CInstanceHandOff::ActivateMatchingWindows(const std::string& appName, const std::string& loginName)
{
    int matched = 0;
    for (const HWND hwnd : plat::TopLevelWindows()) {
        CWnd* window = plat::IsWindow(hwnd) ? CWnd::FromHandle(hwnd) : nullptr;
        if (window == nullptr || !TitleMatches(window->GetWindowText(), appName, loginName))
            continue;
        // Counted before the widget is looked up, so a matching window without one is in the
        // result though it is not raised.
        ++matched;
        if (QWidget* widget = CWidgetWnd::WidgetOf(window)) {
            // Only a minimised window is restored; showNormal on a maximised one would shrink it.
            if (widget->isMinimized())
                widget->showNormal();
            plat::RaiseWithOwnedWindows(widget);
            widget->activateWindow();
        }
    }
    return matched;
}
