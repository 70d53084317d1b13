#pragma once

// Sizes of the controls are given at 96 dpi; on the screen they are n × dpi / 96, truncated as
// the integer arithmetic of the layouts they are copied from truncates.
[[nodiscard]] constexpr int ScaledToDpi(int pixelsAt96, int dpi)
{
    return pixelsAt96 * dpi / 96;
}
