#pragma once

// The trading server's clock as the session knows it: the server's date and time noted when
// the answer to a server-time request (channel code 601) arrives, and the monotonic tick of
// that moment; the server's time now is that base plus the ticks since. The request waits for
// its answer while the thread's messages keep flowing. UI thread only.
#include "Platform/Win32Types.h"

#include <cstdint>
#include <functional>
#include <span>

class CRequestSender;

class CServerClock {
public:
    static constexpr WORD kServerTimeFunctionCode = 601;
    // The request carries 16 zero bytes; the answer the date (yyyymmdd) and time (hhmmss) as
    // two 32-bit integers.
    static constexpr std::size_t kRequestBodySize = 16;
    static constexpr std::size_t kAnswerSize = 8;
    // As long as the channel gives the request before it reports a time-out.
    static constexpr std::uint32_t kWaitLimitMs = 30'000;

    // replyWindow: the session's reply window, null while there is no trading view.
    CServerClock(CRequestSender& sender, std::function<HWND()> replyWindow);

    // Asks the server for its time (replacing an outstanding request) and waits for the answer
    // up to kWaitLimitMs. TRUE when the answer came; FALSE without the reply window,
    // when the request could not be sent, the server answered with an error or dropped it, the
    // wait timed out, or the reply window went away. A call made while another waits answers
    // FALSE at once.
    BOOL RequestServerTime();

    // The server's date (yyyymmdd) and time (hhmmss) now. Without a base it asks the server
    // first; without an answer it gives the local clock's.
    void GetServerDateTime(int* date, int* time);

    [[nodiscard]] bool IsRequest(unsigned requestId) const { return requestId != 0 && requestId == m_requestId; }
    [[nodiscard]] unsigned RequestId() const { return m_requestId; }
    [[nodiscard]] bool HasBase() const { return m_date != 0; }

    // The answer to the request: the base is taken (when the body holds it) and the request
    // forgotten.
    void OnAnswer(std::span<const BYTE> body);
    // The request was dropped, or the server answered it with an error: forgotten, and its
    // wait ends now.
    void OnFailed();
    // The base of a server date and time arriving now.
    void SetBase(int date, int time);

private:
    CRequestSender& m_sender;
    std::function<HWND()> m_replyWindow;
    int m_date = 0;
    int m_time = 0;
    std::uint64_t m_baseTick = 0;
    unsigned m_requestId = 0;
    bool m_answered = false;
    bool m_waiting = false;
};
