#pragma once

// What a conditional-order group trades; the calendar's submit operations also take Any.
#include "Platform/Win32Types.h"

enum class EGroupKind : BYTE { Stock = 0, Repo = 1, Any = 255 };
