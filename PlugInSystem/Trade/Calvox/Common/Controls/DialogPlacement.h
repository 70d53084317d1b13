#pragma once

// Dialog placement lives in the platform layer, where the presenter places every dialog and
// box it shows; windows that place themselves include it from here.
#include "Platform/Widgets/DialogPlacement.h"
