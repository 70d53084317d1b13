/*
 * Extrapolates the trading server's time from a stored base of date, time and local tick.
 * RequestServerTime sends the request and pumps messages until m_requestId is 0; OnAnswer or
 * OnFailed clears it from inside that loop, and m_answered then tells success from failure.
 * GetServerDateTime asks only while there is no base, and falls back to the local clock when it
 * can't work out a server time.
 */
#include "Business/Corvana/Session/CServerClock.h"

#include "Business/Corvana/Requests/CRequestSender.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/Clock.h"
#include "Platform/Wait.h"

#include <array>
#include <chrono>
#include <utility>

namespace {

// The base moved on by whole elapsed seconds, across midnight and month ends; false for a
// base that is no calendar date.
bool Advanced(int date, int time, std::uint64_t elapsedMs, int& outDate, int& outTime)
{
    using namespace std::chrono;
    // The digits are split by division: 20240131 gives 2024, 1 and 31, and a time of 93005 gives
    // 9, 30 and 5.
    const year_month_day baseDay{year(date / 10000), month(static_cast<unsigned>(date / 100 % 100)),
                                 day(static_cast<unsigned>(date % 100))};
    if (!baseDay.ok() || time < 0)
        return false;
    const seconds base = hours(time / 10000) + minutes(time / 100 % 100) + seconds(time % 100);
    // Part seconds are cut off, so 1999 ms moves the base by one second. A base of 20240131 235950
    // with 15000 ms elapsed gives 20240201 and time 5, that is 00:00:05.
    const sys_seconds moment =
        sys_days(baseDay) + base + duration_cast<seconds>(milliseconds(static_cast<std::int64_t>(elapsedMs)));
    const sys_days newDay = floor<days>(moment);
    const year_month_day ymd(newDay);
    const hh_mm_ss clock(moment - newDay);
    outDate = static_cast<int>(ymd.year()) * 10000 + static_cast<int>(static_cast<unsigned>(ymd.month())) * 100 +
              static_cast<int>(static_cast<unsigned>(ymd.day()));
    outTime = static_cast<int>(clock.hours().count() * 10000 + clock.minutes().count() * 100 + clock.seconds().count());
    return true;
}

}  // namespace

CServerClock::CServerClock(CRequestSender& sender, std::function<HWND()> replyWindow)
    : m_sender(sender), m_replyWindow(std::move(replyWindow))
{
}

BOOL CServerClock::RequestServerTime()
{
    const HWND window = m_replyWindow();
    // The wait below dispatches messages, so a handler can call in here again; without m_waiting
    // it would cancel the request being waited for.
    if (window == kNullHwnd || m_waiting)
        return FALSE;
    if (m_requestId != 0) {
        m_sender.Cancel(&m_requestId);
        m_requestId = 0;
    }
    const std::array<BYTE, kRequestBodySize> body{};
    // Cleared before each send, so that an earlier answer can't pass for this one.
    m_answered = false;
    if (!m_sender.Send(&m_requestId, kServerTimeFunctionCode, body.data(), static_cast<unsigned>(body.size()), window,
                       CRequestSender::kDefaultTimeoutSeconds) ||
        m_requestId == 0)
        return FALSE;
    m_waiting = true;
    const auto outcome = plat::PumpUntil([this] { return m_requestId == 0; }, kWaitLimitMs, window);
    m_waiting = false;
    // A timed-out request keeps its id: the next request cancels it.
    return outcome == plat::WaitOutcome::Done && m_answered ? TRUE : FALSE;
}

void CServerClock::OnAnswer(std::span<const BYTE> body)
{
    m_requestId = 0;
    // Too short a body leaves m_answered false and the old base in place, but the cleared id still
    // ends the wait.
    if (body.size() < kAnswerSize)
        return;
    SetBase(static_cast<int>(le::Get32(body.data())), static_cast<int>(le::Get32(body.data() + 4)));
    m_answered = true;
}

void CServerClock::OnFailed()
{
    m_requestId = 0;
}

void CServerClock::SetBase(int date, int time)
{
    m_date = date;
    m_time = time;
    m_baseTick = plat::Clock().TickMs();
}

void CServerClock::GetServerDateTime(int* date, int* time)
{
    // Called from a handler while a request is already waiting, this fails at once and the local
    // clock is used.
    if (m_date == 0)
        (void)RequestServerTime();
    int serverDate = 0;
    int serverTime = 0;
    if (m_date == 0 || !Advanced(m_date, m_time, plat::Clock().TickMs() - m_baseTick, serverDate, serverTime)) {
        const SYSTEMTIME now = plat::GetLocalTime();
        serverDate = now.wYear * 10000 + now.wMonth * 100 + now.wDay;
        serverTime = now.wHour * 10000 + now.wMinute * 100 + now.wSecond;
    }
    if (date != nullptr)
        *date = serverDate;
    if (time != nullptr)
        *time = serverTime;
}
