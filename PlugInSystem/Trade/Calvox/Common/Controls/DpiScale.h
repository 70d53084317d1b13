#pragma once

// Sizes of the windows and controls are given at 96 dpi; on the screen they are n × dpi / 96,
// truncated as the integer arithmetic of the layouts they are copied from truncates. Plain
// arithmetic, so layouts stay testable without a screen.
#include <cstdint>

[[nodiscard]] constexpr int ScaleByDpi(int pixelsAt96, int dpi)
{
    return static_cast<int>(static_cast<std::int64_t>(pixelsAt96) * dpi / 96);
}

// a × b / c rounded half away from zero, in 64 bits; 0 when c is 0. Dialog units and point
// sizes round this way where sizes at 96 dpi truncate.
[[nodiscard]] constexpr int MulDivRound(int a, int b, int c)
{
    if (c == 0)
        return 0;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t divisor = c > 0 ? c : -c;
    // Round the magnitude, then give the sign back.
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude = ((product < 0 ? -product : product) + divisor / 2) / divisor;
    return static_cast<int>(negative ? -magnitude : magnitude);
}

// The pixel height of a font of pointSize points at dpi, rounded.
[[nodiscard]] constexpr int PointsToPixels(int pointSize, int dpi)
{
    return MulDivRound(pointSize, dpi, 72);
}
