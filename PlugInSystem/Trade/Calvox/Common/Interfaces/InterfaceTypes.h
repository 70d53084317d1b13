#pragma once

// The few Win32 value types that the interfaces between the host and the plug-ins carry:
// points and rectangles, the message record offered to views, and the opaque registry root and
// icon handles. Every deliverable is built with the same compiler, so these cross a library
// boundary as they are.
#include "Platform/Win32Types.h"

#include <cstdint>

class QIcon;

struct POINT {
    LONG x = 0;
    LONG y = 0;
    bool operator==(const POINT&) const = default;
};

struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
    bool operator==(const RECT&) const = default;
};

// A message as the host's pre-translation sees it (window, message, parameters, tick, cursor).
struct MSG {
    HWND hwnd{};
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

// A registry root. Only the current user's registry exists here (the per-user store), so the
// value is a name for it; Win32's number keeps it recognisable.
enum class HKEY : std::uintptr_t {};
inline constexpr HKEY HKEY_CURRENT_USER{0x80000001u};

// The program's icon: owned by the host, valid for the life of the process.
using HICON = const QIcon*;
