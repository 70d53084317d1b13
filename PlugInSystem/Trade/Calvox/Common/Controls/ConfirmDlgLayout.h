#pragma once

// How the confirmation dialogs fit themselves to their message, as plain functions of the
// measured sizes: the lines of the message, the client size, and where the two buttons go.
// The central plug-in's dialog uses all of it; the stock plug-in's order confirmation has its
// own size and takes the lines, the buttons, the text's rectangle and the drawn text.
#include <QRect>
#include <QSize>

#include <string>
#include <string_view>
#include <vector>

// What the layout is computed from, in pixels at the screen's dpi.
struct SConfirmDlgMetrics {
    int widestLine = 0;  // W: the widest line of the message in the message font
    int charWidth = 0;   // cw: width of "测" in the message font
    int charHeight = 0;  // ch: height of "测" in the message font
    int lineCount = 1;
    QSize button;  // the buttons' size (from the template)
    int dpi = 96;
    bool okOnly = false;
};

struct SConfirmButtons {
    QRect ok;
    QRect cancel;  // empty with OK only: the button is hidden
    bool operator==(const SConfirmButtons&) const = default;
};

struct SConfirmDlgLayout {
    int textHeight = 0;  // T: (ch + 4 s) per line
    QSize client;        // W + 200 s + 2 cw wide, T + 3 H high
    SConfirmButtons buttons;
};

// The gap between two lines of a confirmation's message beyond the font's height: the Song face's
// own line spacing lets Chinese lines touch at 96 dpi and overlap when Qt scales the window.
[[nodiscard]] int ConfirmLineGap(int dpi);

// The message's lines: a final line break is added, each tab becomes eight blanks, and the
// text is cut at every CR LF; each piece before a break is a line, empty ones included.
[[nodiscard]] std::vector<std::string> ConfirmDlgLines(std::string_view message);

// The buttons in a client area: with OK only the OK button is centred, otherwise OK ends 3 s
// left of the middle and Cancel begins 3 s right of it. Their tops are at y when y > 0,
// otherwise their bottoms are 10 s above the client's bottom.
[[nodiscard]] SConfirmButtons PlaceConfirmButtons(const QSize& client, const QSize& button, int y, bool okOnly,
                                                  int dpi);

// The whole layout: the client size, and the buttons with their tops at T + H - 10 s.
[[nodiscard]] SConfirmDlgLayout LayOutConfirmDlg(const SConfirmDlgMetrics& m);

// The message area inside the client: 5 from the left, 20 from the other edges (at 96 dpi),
// then past the icon's middle, 5 more and two characters.
[[nodiscard]] QRect ConfirmDlgTextRect(const QSize& client, int iconWidth, int charWidth, int dpi);

// The message as drawn: full-width parentheses become ASCII ones.
[[nodiscard]] std::string ConfirmDlgDrawnText(std::string_view message);
