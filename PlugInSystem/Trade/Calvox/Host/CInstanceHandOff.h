#pragma once

// One instance of the host runs at a time. A second start stores the "/selwnd=" tail of its
// command line for the running instance (whose central plug-in opens that business window
// after login), asks it through its local endpoint to restore and raise its windows, and ends.
// The running instance raises every top-level window whose title contains the product's
// APPNAME, or else its LOGINNAME (so the login dialog when nobody has logged in yet).
#include "Platform/CLocalEndpoint.h"
#include "Platform/CSingleInstance.h"
#include "Platform/Win32Types.h"

#include <optional>
#include <string>

class CInstanceHandOff {
public:
    // The instance name: the lock's and the endpoint's.
    static constexpr const char* kInstanceName =
        "0xbfad5f0a, 0xc2b6, 0x47f3, 0xbe, 0x35, 0x49, 0xfb, 0x21, 0xd3, 0xd8, 0x65";
    static constexpr const char* kSelWndSwitch = "/selwnd=";
    static constexpr const char* kSelWndValue = "arg.selwnd";
    // The local message a second start sends; its data is APPNAME, a zero byte, LOGINNAME.
    static constexpr const char* kActivateMessage = "OSTREL_ACTIVATE_INSTANCE";

    enum class Start { First, Second };

    CInstanceHandOff() = default;
    CInstanceHandOff(const CInstanceHandOff&) = delete;
    CInstanceHandOff& operator=(const CInstanceHandOff&) = delete;

    // Takes the instance lock. Second when another process holds it; a lock that cannot be
    // made at all does not keep the program from running (First, without a lock).
    Start AcquireInstance();
    // Gives the lock up (the exit paths, right before another instance may start).
    void ReleaseInstance();
    [[nodiscard]] bool HoldsInstance() const { return m_lock.IsHeld(); }

    // First instance: listens for second starts and the outside exit and restart messages;
    // exit and restart messages go to frame.
    bool Listen(HWND frame);
    void StopListening();

    // Second instance: asks the running one to raise its windows. True when it was reached.
    static bool AskToActivate(const std::string& appName, const std::string& loginName);

    // The command line from the first "/selwnd=" on, or nothing.
    [[nodiscard]] static std::optional<std::string> SelWndTail(const std::string& commandLine);
    // Stores the tail as "arg.selwnd" under "SOFTWARE\<company>" when the command line has one.
    static bool StoreSelWnd(const std::string& companyName, const std::string& commandLine);

    [[nodiscard]] static bool TitleMatches(const std::string& title, const std::string& appName,
                                           const std::string& loginName);
    // Restores (when minimised) and raises the calling thread's matching top-level windows;
    // how many matched.
    static int ActivateMatchingWindows(const std::string& appName, const std::string& loginName);

private:
    void OnLocalMessage(const plat::LocalMessage& message);

    CSingleInstance m_lock;
    CLocalEndpoint m_endpoint;
    HWND m_frame{};
};
