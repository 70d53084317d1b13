#pragma once

// Fills a rectangle for a theme (the thumb of a colour scroll bar).
class QPainter;
class QRect;

class IGradientFiller {
public:
    enum Id : int { kQueryFiller = 41 };

    virtual ~IGradientFiller() = default;
    [[nodiscard]] virtual void* QueryInterface(int id) = 0;
    virtual void Fill(QPainter& painter, const QRect& rect, bool vertical) = 0;
};
