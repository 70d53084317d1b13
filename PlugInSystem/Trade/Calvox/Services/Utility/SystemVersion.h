#pragma once

#include "Platform/Win32Types.h"

// TRUE for the old desktop systems (version 5.1 and older) on which some services are not
// offered: a major version below 5, or 5 with a minor version below 2.
[[nodiscard]] BOOL IsXPOrLowerVersion(DWORD major, DWORD minor);

// The question for the running system. Linux is never such a system: FALSE.
[[nodiscard]] BOOL IsXPOrLowerSystem();
