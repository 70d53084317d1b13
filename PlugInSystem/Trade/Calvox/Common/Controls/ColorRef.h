#pragma once

// Colours as the controls' callers give them: a COLORREF, 0x00BBGGRR (so 0x0000FF is red).
#include <QColor>

#include <cstdint>

using COLORREF = std::uint32_t;

// The colours the windows name most.
inline constexpr COLORREF kBlack = 0x000000;
inline constexpr COLORREF kWhite = 0xFFFFFF;
inline constexpr COLORREF kRed = 0x0000FF;
inline constexpr COLORREF kBlue = 0xFF0000;
inline constexpr COLORREF kGreen = 0x008000;
inline constexpr COLORREF kButtonFace = 0xF0F0F0;

[[nodiscard]] inline QColor ColorFromRef(COLORREF c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

[[nodiscard]] constexpr COLORREF RgbRef(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16);
}
