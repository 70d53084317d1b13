#pragma once

// The desktop's requests to end the program: SIGTERM (the session ends, the system shuts down),
// SIGHUP (the terminal it was started from goes) and SIGINT. The signal handler only writes into
// a pipe; the UI thread reads it through a socket notifier and calls the handler given, from
// whichever event loop runs then (the login dialog's, a box's). One instance at a time, made and
// destroyed on the UI thread; destroying it gives the signals their default action back.
//
// The program catches the signals first of all (CatchEarly, before the application object and
// the browser engine's set-up): a request that comes before the instance exists waits in the
// pipe, and the instance's notifier hands it over from the first event loop that runs.
#include <QSocketNotifier>

#include <functional>
#include <memory>

class CEndRequests {
public:
    // Any thread, before the application exists: the signals are caught from now on and kept
    // for the instance made later. False when the pipe or a handler could not be set up.
    static bool CatchEarly();

    explicit CEndRequests(std::function<void()> onRequest);
    ~CEndRequests();
    CEndRequests(const CEndRequests&) = delete;
    CEndRequests& operator=(const CEndRequests&) = delete;

    // False when the pipe or a handler could not be set up (the signals then end the process as
    // before).
    [[nodiscard]] bool Installed() const { return m_notifier != nullptr; }

private:
    void Drain();

    std::function<void()> m_onRequest;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
