#pragma once

// Colours as the controls' callers give them: a COLORREF, 0x00BBGGRR (so 0x0000FF is red).
#include <QColor>

#include <cstdint>

using COLORREF = std::uint32_t;

[[nodiscard]] inline QColor ColorFromRef(COLORREF c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

[[nodiscard]] constexpr COLORREF RgbRef(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16);
}
