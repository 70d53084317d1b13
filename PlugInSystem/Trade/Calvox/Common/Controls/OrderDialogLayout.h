#pragma once

// How the order confirmation and the document browser dialogs lay themselves out, as plain
// functions of measured sizes (pixels at the screen's dpi).
#include "Common/Controls/BrowserDlgLayout.h"
#include "Common/Controls/ConfirmDlgLayout.h"

#include <QRect>
#include <QSize>

struct SOrderConfirmMetrics {
    int widestLine = 0;  // the widest line of the text in the dialog's font
    int charWidth = 0;   // width of "测"
    int lineHeight = 0;  // height of "测"
    int lineCount = 1;
    QSize button;
    int dpi = 96;
    bool okOnly = false;
    bool hasLink = false;
};

struct SOrderConfirmLayout {
    int textHeight = 0;  // a line and its gap per text line, one more for the link
    QSize client;        // widest line + 64 s + 2 characters wide, text height + 3 buttons high
    SConfirmButtons buttons;
};

// The buttons' tops lie two lines below the text height.
[[nodiscard]] SOrderConfirmLayout LayOutOrderConfirmDlg(const SOrderConfirmMetrics& m);

// Where the link goes: at the text's left, under the drawn text with a gap of dpi / 24 (a
// further line would put it over the buttons, which stand two lines below the text).
[[nodiscard]] QPoint OrderConfirmLinkPlace(const QRect& textRect, int drawnTextHeight, int dpi);
