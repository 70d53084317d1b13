#pragma once

#include "Platform/Win32Types.h"

// The week the conditional-order tests trade in, as the server's dates: Friday 11 December 2026
// to Thursday 17 December 2026 (Saturday and Sunday closed). One set for every test, so that two
// test sources compiled as one unit see the same names.
inline constexpr DWORD kFri = 20261211, kSat = 20261212, kSun = 20261213, kMon = 20261214, kTue = 20261215,
                       kWed = 20261216, kThu = 20261217;
