#pragma once

// One entry of a socket worker's command or callback list. In the callback list the command
// is 0, the first argument the callback function and the second its argument; the arguments
// therefore take the width of a pointer (the list never leaves the process).
#include "Platform/Win32Types.h"

struct SCommandItem {
    int command = 0;
    UINT_PTR arg1 = 0;
    UINT_PTR arg2 = 0;
};
