#pragma once

// What a colour scroll bar asks of a theme: colours by id, switches by id, and the filler of
// its thumb. The operations a scroll bar never calls (the theme's constant answers) are left
// out; those kept stand in their original order.
#include "Common/Controls/ColorRef.h"
#include "Platform/Win32Types.h"

class IGradientFiller;
class QFont;

class IUITheme {
public:
    // Ids of the theme's colours and switches a scroll bar reads.
    enum Id : int {
        kColorBackground = 1,
        kColorBorder = 305,  // border and arrow lines
        kColorGrip = 307,    // thumb grip lines
        kColorArrowBox = 308,
        kColorArrowGlyph = 309,
        kColorArrowPressed = 310,
        kFlagRaisedThumb = 3,
        kFlagRoundedThumb = 4,
        kFlagChevronArrows = 5,
        kQueryTheme = 21,
    };

    virtual ~IUITheme() = default;
    [[nodiscard]] virtual void* QueryInterface(int id) = 0;
    [[nodiscard]] virtual COLORREF GetColor(int id) = 0;
    virtual BOOL GetFont(QFont* font) = 0;
    [[nodiscard]] virtual BOOL GetFlag(int id) = 0;
    [[nodiscard]] virtual IGradientFiller* GetGradientFiller(bool vertical) = 0;
};
