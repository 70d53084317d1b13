#pragma once

// The settings a report list's owner gives it: its colours, a row's or cell's own colours, a
// hyperlink inside a cell and a tip area inside a cell.
#include "Common/Controls/ColorRef.h"
#include "Platform/Win32Types.h"

#include <string>

struct SListColors {
    COLORREF background = 0xFAFAFA;      // client area and cells without colours of their own
    COLORREF text = 0;                   // cells without colours, and frozen cells
    COLORREF focusFrame = 0xFFFFFF;      // the dotted focus frame (variant 0)
    COLORREF focusFrame2 = 0xDFDFDF;     // the dotted focus frame (variant 1)
    COLORREF verticalLine = 0xDFDFDF;    // grid line at each cell's right edge
    COLORREF horizontalLine = 0xDFDFDF;  // grid lines at each cell's bottom (and row 0's top)
    COLORREF selection = 0xFFD2AA;       // fill of selected rows
};

struct SItemColor {
    COLORREF background = 0;
    COLORREF text = 0;
};

// One hyperlink inside a cell; clicking it posts its message to the list's window with the row
// and the column.
struct SHyperlinkItem {
    std::string text;
    COLORREF color = 0;
    UINT message = 0;
    bool underline = false;
};

// A tip area inside a cell: the offsets are added to the cell's left, top, right and bottom.
struct SItemTipArea {
    std::string text;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
