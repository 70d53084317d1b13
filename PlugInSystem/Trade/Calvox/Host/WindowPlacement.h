#pragma once

// A window's placement: its show state, its minimised and maximised positions and its
// restored rectangle.
#include "Platform/Win32Types.h"

struct WindowPlacement {
    UINT showCmd = 0;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
    bool operator==(const WindowPlacement&) const = default;
};
