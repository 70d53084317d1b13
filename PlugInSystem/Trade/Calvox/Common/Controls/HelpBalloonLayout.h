#pragma once

// Where the help balloon goes and what shape it has, from its anchor point, the size of its
// content, the desktop and the dpi (the sizes below are 96-dpi pixels). Above the screen's
// middle the balloon hangs below the anchor with its tail on top, below the middle it stands
// above it with the tail at the bottom; on the right half the tail sits at two thirds of the
// width, on the left half at one third. The tail's tip lies on the anchor unless the balloon
// had to move back onto the desktop.
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QSize>

struct SHelpBalloonLayout {
    bool upper = true;  // the anchor is in the upper half: tail on top
    bool right = false;
    QRect window;     // on the screen
    QRect client;     // in the window: where title and body go
    QRect body;       // in the window: the rounded rectangle
    int corner = 16;  // the rounding of its corners
    QPolygon tail;    // in the window: base, base, tip
};

[[nodiscard]] SHelpBalloonLayout LayoutHelpBalloon(const QPoint& anchor, const QSize& content, const QRect& desktop,
                                                   int dpi);

// In window coordinates: leaving the stay rectangle with the mouse, or clicking outside the
// click rectangle, closes the balloon.
[[nodiscard]] QRect HelpStayRect(const SHelpBalloonLayout& layout, int dpi);
[[nodiscard]] QRect HelpClickRect(const SHelpBalloonLayout& layout, int dpi);
