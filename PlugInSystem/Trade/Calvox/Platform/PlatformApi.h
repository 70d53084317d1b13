#pragma once

// The platform layer is one shared library; its API is exported, everything else is hidden.
#define PLATFORM_API __attribute__((visibility("default")))
