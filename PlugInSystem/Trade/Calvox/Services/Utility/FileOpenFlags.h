#pragma once

// The open flags of our file classes. The numbers are those the settings code was written
// with (the Windows class library's file modes), so they keep their values.
//
// Sharing on Linux: the deny modes become advisory flock() locks taken at open, which all our
// file classes honour (other programs do not): "no sharing" (shareCompat, shareExclusive)
// takes an exclusive lock, every other mode a shared one. So an exclusive opener fails while
// any other of our handles is open on the file and vice versa; deny-read and deny-write are
// not told apart. Handles are never inherited by programs we start (modeNoInherit is implied).
#include "Platform/Win32Types.h"

struct FileOpenFlags {
    static constexpr UINT modeRead = 0x0000;
    static constexpr UINT modeWrite = 0x0001;
    static constexpr UINT modeReadWrite = 0x0002;
    static constexpr UINT accessMask = 0x0003;
    static constexpr UINT shareCompat = 0x0000;
    static constexpr UINT shareExclusive = 0x0010;
    static constexpr UINT shareDenyWrite = 0x0020;
    static constexpr UINT shareDenyRead = 0x0030;
    static constexpr UINT shareDenyNone = 0x0040;
    static constexpr UINT shareMask = 0x0070;
    static constexpr UINT modeNoInherit = 0x0080;
    static constexpr UINT modeCreate = 0x1000;
    static constexpr UINT modeNoTruncate = 0x2000;
};

// Opens name as the flags say: access, sharing lock, create (emptying an existing file unless
// modeNoTruncate), or an existing file only. Folders are refused. Returns the descriptor, or
// -1 with errno set (EINVAL for an access of 3 or an unknown sharing mode, EWOULDBLOCK when
// the sharing lock is held elsewhere, EISDIR for a folder).
[[nodiscard]] int OpenWithFileFlags(const char* name, UINT flags);
