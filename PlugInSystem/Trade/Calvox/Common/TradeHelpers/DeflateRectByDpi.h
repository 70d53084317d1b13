#pragma once

// Grows a focus rectangle by one scaled pixel (the host's dpi / 96) on every side: top and left
// only where they have room (they stay when smaller than the step), bottom and right always.
#include "Platform/Win32Types.h"

void DeflateRectByDpi(RECT* rect);
// The same with a given step, for callers that know their dpi.
void DeflateRectByStep(RECT* rect, int step);
