#pragma once

// The theme a generic grid window gives its colour scroll bars: the system's scroll-bar,
// button-face and button-text colours, chevron arrows, a flat thumb filled by CSklineFiller.
#include "Common/Controls/ScrollBar/IGradientFiller.h"
#include "Common/Controls/ScrollBar/IUITheme.h"

class CSklineFiller final : public IGradientFiller {
public:
    explicit CSklineFiller(void* owner) : m_owner(owner) {}
    [[nodiscard]] void* QueryInterface(int id) override;
    // The rectangle in the system's scroll-bar colour.
    void Fill(QPainter& painter, const QRect& rect, bool vertical) override;

private:
    void* m_owner;
};

class CSklineUITheme final : public IUITheme {
public:
    static constexpr int kQueryPainter = 323;
    static constexpr int kColorScrollBar = 307;
    static constexpr int kColorButtonText = 309;

    explicit CSklineUITheme(void* owner) : m_owner(owner), m_filler(owner) {}
    [[nodiscard]] void* QueryInterface(int id) override;
    [[nodiscard]] COLORREF GetColor(int id) override;
    // The plug-ins' list font: "宋体" 12 pixels at 96 dpi.
    BOOL GetFont(QFont* font) override;
    // Off for the raised and the rounded thumb, on for everything else (chevron arrows).
    [[nodiscard]] BOOL GetFlag(int id) override;
    [[nodiscard]] IGradientFiller* GetGradientFiller(bool vertical) override;

private:
    void* m_owner;
    CSklineFiller m_filler;
};
