#pragma once

// Socket error numbers as the rest of the client knows them: the Winsock values (10035 would
// block, 10022 invalid argument, ...), kept per thread like the platform's last socket error.
// The POSIX socket calls report errno; this is the one place where errno becomes our number.
#include "Platform/PlatformApi.h"

#include <string>

inline constexpr int WSAEINTR = 10004;
inline constexpr int WSAEBADF = 10009;
inline constexpr int WSAEACCES = 10013;
inline constexpr int WSAEFAULT = 10014;
inline constexpr int WSAEINVAL = 10022;
inline constexpr int WSAEMFILE = 10024;
inline constexpr int WSAEWOULDBLOCK = 10035;
inline constexpr int WSAEINPROGRESS = 10036;
inline constexpr int WSAEALREADY = 10037;
inline constexpr int WSAENOTSOCK = 10038;
inline constexpr int WSAEDESTADDRREQ = 10039;
inline constexpr int WSAEMSGSIZE = 10040;
inline constexpr int WSAEPROTOTYPE = 10041;
inline constexpr int WSAENOPROTOOPT = 10042;
inline constexpr int WSAEPROTONOSUPPORT = 10043;
inline constexpr int WSAESOCKTNOSUPPORT = 10044;
inline constexpr int WSAEOPNOTSUPP = 10045;
inline constexpr int WSAEPFNOSUPPORT = 10046;
inline constexpr int WSAEAFNOSUPPORT = 10047;
inline constexpr int WSAEADDRINUSE = 10048;
inline constexpr int WSAEADDRNOTAVAIL = 10049;
inline constexpr int WSAENETDOWN = 10050;
inline constexpr int WSAENETUNREACH = 10051;
inline constexpr int WSAENETRESET = 10052;
inline constexpr int WSAECONNABORTED = 10053;
inline constexpr int WSAECONNRESET = 10054;
inline constexpr int WSAENOBUFS = 10055;
inline constexpr int WSAEISCONN = 10056;
inline constexpr int WSAENOTCONN = 10057;
inline constexpr int WSAESHUTDOWN = 10058;
inline constexpr int WSAETIMEDOUT = 10060;
inline constexpr int WSAECONNREFUSED = 10061;
inline constexpr int WSAELOOP = 10062;
inline constexpr int WSAENAMETOOLONG = 10063;
inline constexpr int WSAEHOSTDOWN = 10064;
inline constexpr int WSAEHOSTUNREACH = 10065;
inline constexpr int WSASYSCALLFAILURE = 10107;
inline constexpr int WSAHOST_NOT_FOUND = 11001;

namespace plat {

// The calling thread's last socket error. any thread
[[nodiscard]] PLATFORM_API int WSAGetLastError();
PLATFORM_API void WSASetLastError(int error);

// errno of a socket call → our number. 0 stays 0; EAGAIN and EINPROGRESS (a non-blocking
// connect under way) are both "would block"; an errno without a counterpart becomes
// WSASYSCALLFAILURE.
[[nodiscard]] PLATFORM_API int SocketErrorFromErrno(int error);
// Sets the calling thread's last socket error from errno and returns it.
PLATFORM_API int SetLastSocketErrorFromErrno();

// The platform's message text for a socket error number (UTF-8, no trailing line break).
[[nodiscard]] PLATFORM_API std::string SocketErrorText(int error);

}  // namespace plat
