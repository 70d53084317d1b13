/*
 * Translates POSIX errno values into Winsock numbers, keeps the last one per thread and turns a
 * number into Chinese message text. After a socket call fails, SetLastSocketErrorFromErrno passes
 * errno through the first table and stores the result, which WSAGetLastError then returns on that
 * same thread. The text lookup works from the number alone and neither reads nor changes the
 * stored value.
 */
#include "Platform/SocketErrors.h"

#include <cerrno>

namespace plat {
namespace {

// Starts at 0 in each thread and needs no lock. Nothing here resets it after a successful call, so
// it is meaningful only right after a failure.
thread_local int t_lastSocketError = 0;

struct ErrnoMapping {
    int posix;
    int wsa;
};

// Searched from the top, first match wins. Several errno values share one number (EPERM and EACCES
// both give 10013), so the mapping cannot be reversed.
constexpr ErrnoMapping kErrnoMap[] = {
    {EINTR, WSAEINTR},
    {EBADF, WSAENOTSOCK},
    {EACCES, WSAEACCES},
    {EPERM, WSAEACCES},
    {EFAULT, WSAEFAULT},
    {EINVAL, WSAEINVAL},
    {EMFILE, WSAEMFILE},
    {ENFILE, WSAEMFILE},
    {EAGAIN, WSAEWOULDBLOCK},
#if EWOULDBLOCK != EAGAIN
    {EWOULDBLOCK, WSAEWOULDBLOCK},
#endif
    // A non-blocking connect that is under way: the callers know it as "would block".
    {EINPROGRESS, WSAEWOULDBLOCK},
    {EALREADY, WSAEALREADY},
    {ENOTSOCK, WSAENOTSOCK},
    {EDESTADDRREQ, WSAEDESTADDRREQ},
    {EMSGSIZE, WSAEMSGSIZE},
    {EPROTOTYPE, WSAEPROTOTYPE},
    {ENOPROTOOPT, WSAENOPROTOOPT},
    {EPROTONOSUPPORT, WSAEPROTONOSUPPORT},
    {ESOCKTNOSUPPORT, WSAESOCKTNOSUPPORT},
    {EOPNOTSUPP, WSAEOPNOTSUPP},
    {EPFNOSUPPORT, WSAEPFNOSUPPORT},
    {EAFNOSUPPORT, WSAEAFNOSUPPORT},
    {EADDRINUSE, WSAEADDRINUSE},
    {EADDRNOTAVAIL, WSAEADDRNOTAVAIL},
    {ENETDOWN, WSAENETDOWN},
    {ENETUNREACH, WSAENETUNREACH},
    {ENETRESET, WSAENETRESET},
    {ECONNABORTED, WSAECONNABORTED},
    {ECONNRESET, WSAECONNRESET},
    // Writing to a connection the peer has reset.
    {EPIPE, WSAECONNRESET},
    {ENOBUFS, WSAENOBUFS},
    {ENOMEM, WSAENOBUFS},
    {EISCONN, WSAEISCONN},
    {ENOTCONN, WSAENOTCONN},
    {ESHUTDOWN, WSAESHUTDOWN},
    {ETIMEDOUT, WSAETIMEDOUT},
    {ECONNREFUSED, WSAECONNREFUSED},
    {ELOOP, WSAELOOP},
    {ENAMETOOLONG, WSAENAMETOOLONG},
    {EHOSTDOWN, WSAEHOSTDOWN},
    {EHOSTUNREACH, WSAEHOSTUNREACH},
};

struct ErrorText {
    int error;
    const char* text;
};

// Our own short texts; they reach the user inside proxy and connection error messages.
constexpr ErrorText kTexts[] = {
    {WSAEINTR, "操作被中断。"},
    {WSAEBADF, "无效的文件句柄。"},
    {WSAEACCES, "没有访问该套接字的权限。"},
    {WSAEFAULT, "参数中的地址无效。"},
    {WSAEINVAL, "参数无效。"},
    {WSAEMFILE, "打开的套接字太多。"},
    {WSAEWOULDBLOCK, "非阻塞套接字操作无法立即完成。"},
    {WSAEINPROGRESS, "有一个阻塞操作正在进行。"},
    {WSAEALREADY, "该操作已在进行中。"},
    {WSAENOTSOCK, "对象不是套接字。"},
    {WSAEDESTADDRREQ, "需要目标地址。"},
    {WSAEMSGSIZE, "消息太长。"},
    {WSAEPROTOTYPE, "协议与套接字类型不符。"},
    {WSAENOPROTOOPT, "不支持的套接字选项。"},
    {WSAEPROTONOSUPPORT, "不支持该协议。"},
    {WSAESOCKTNOSUPPORT, "不支持该套接字类型。"},
    {WSAEOPNOTSUPP, "不支持该操作。"},
    {WSAEPFNOSUPPORT, "不支持该协议族。"},
    {WSAEAFNOSUPPORT, "不支持该地址族。"},
    {WSAEADDRINUSE, "地址已被占用。"},
    {WSAEADDRNOTAVAIL, "请求的地址无效。"},
    {WSAENETDOWN, "网络不可用。"},
    {WSAENETUNREACH, "无法到达网络。"},
    {WSAENETRESET, "网络连接已重置。"},
    {WSAECONNABORTED, "连接被本机软件中止。"},
    {WSAECONNRESET, "连接被远程主机重置。"},
    {WSAENOBUFS, "系统缓冲区不足。"},
    {WSAEISCONN, "套接字已经连接。"},
    {WSAENOTCONN, "套接字没有连接。"},
    {WSAESHUTDOWN, "套接字已经关闭。"},
    {WSAETIMEDOUT, "连接超时。"},
    {WSAECONNREFUSED, "目标主机拒绝连接。"},
    {WSAELOOP, "名称无法转换。"},
    {WSAENAMETOOLONG, "名称太长。"},
    {WSAEHOSTDOWN, "目标主机已关闭。"},
    {WSAEHOSTUNREACH, "无法到达目标主机。"},
    {WSASYSCALLFAILURE, "系统调用失败。"},
    {WSAHOST_NOT_FOUND, "找不到主机。"},
};

}  // namespace

int WSAGetLastError()
{
    return t_lastSocketError;
}

void WSASetLastError(int error)
{
    t_lastSocketError = error;
}

int SocketErrorFromErrno(int error)
{
    // The table has no row for 0; without this test, "no error" would come out as
    // WSASYSCALLFAILURE.
    if (error == 0)
        return 0;
    for (const ErrnoMapping& m : kErrnoMap) {
        if (m.posix == error)
            return m.wsa;
    }
    return WSASYSCALLFAILURE;
}

// Call it straight after the failing socket call, since any library call in between may overwrite
// errno. For example, ECONNREFUSED stores and returns 10061.
int SetLastSocketErrorFromErrno()
{
    const int error = SocketErrorFromErrno(errno);
    t_lastSocketError = error;
    return error;
}

std::string SocketErrorText(int error)
{
    for (const ErrorText& t : kTexts) {
        if (t.error == error)
            return t.text;
    }
    // Reached for any number without a row, 0 included, so the caller always gets a non-empty
    // text.
    return "未知错误。";
}

}  // namespace plat
