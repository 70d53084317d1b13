#pragma once

// Whether a value is among the numbers of a comma-separated list, as the suitability check
// compares an investor's or a product's codes ("1,2,3" holds "2" and "02"). Each piece and the
// value are read as C's atoi reads them: leading blanks, a sign, the digits; a piece without
// digits (an empty one too) counts as 0. A list that ends in ',' has no last piece.
#include "Platform/Win32Types.h"

// FALSE when either text is null.
[[nodiscard]] BOOL IsNumberInList(const char* list, const char* value);
