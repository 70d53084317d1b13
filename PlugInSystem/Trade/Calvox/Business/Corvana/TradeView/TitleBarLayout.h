#pragma once

// The title bar's buttons and where they go: the page buttons and "刷新" from the left, the
// window buttons right-aligned with the account selector beside "多账号", and the test button
// left of them. When the bar is too narrow the window buttons at the end of the list (the
// cross first) are dropped. A plain function of the buttons, the client rectangle and the dpi;
// sizes at 96 dpi scale as dpi × n / 96.
#include <QRect>
#include <QString>

#include <functional>
#include <string>
#include <vector>

struct SButtonItem {
    std::string text;  // caption; empty for the icon buttons
    QRect rect;        // bar client coordinates; empty when not shown
    int bitmap = 0;    // the artwork: its width and height hold two stacked images
    int bitmapWidth = 0;
    int bitmapHeight = 0;
    int id = 0;       // the command sent to the view
    int state = 0;    // 1: drawn pressed (held down, or the selected page button)
    int visible = 1;  // tested for the page buttons and the test button
};

struct STitleBarButtons {
    std::vector<SButtonItem> stock;   // 7 to 11
    std::vector<SButtonItem> fund;    // 100 to 102
    SButtonItem refresh;              // 12
    SButtonItem test;                 // 13
    std::vector<SButtonItem> window;  // 1 to 6
    QRect accountSelector;
};

// The buttons as the bar starts: captions, artwork sizes, ids and visibility.
[[nodiscard]] STitleBarButtons InitialTitleBarButtons();

// The account selector's room beside "多账号" at 96 dpi.
inline constexpr int kAccountSelectorRoom = 200;

// Places every button (hidden page buttons keep their rectangles) and the account selector,
// which gets selectorRoom pixels with its gap (below 0: kAccountSelectorRoom scaled by the dpi).
void LayoutTitleBar(STitleBarButtons& buttons, const QRect& client, int dpi, int selectorRoom = -1);

// The band the title is centred in: from the refresh button's right edge + g to the lock
// button's left edge − g, or to the client's right edge when that is 0 or less.
[[nodiscard]] QRect TitleBand(const STitleBarButtons& buttons, const QRect& client, int dpi);

// How the title shows in its band: whole on one line in the title font; else whole on two lines
// in the smaller button font when they fit the band; else on one line in the title font, cut at
// its end with "…" (the bar then gives the whole title as its tooltip).
struct STitleText {
    std::vector<QString> lines;  // none for an empty title
    bool small = false;          // drawn in the button font
    bool cut = false;            // the one line ends with "…"
    bool operator==(const STitleText&) const = default;
};

// The width of a text in the title font, or in the button font when small.
using TitleTextWidth = std::function<int(const QString& text, bool small)>;

// smallLineHeight: the height of a line in the button font.
[[nodiscard]] STitleText FitTitle(const QString& title, const QRect& band, int smallLineHeight,
                                  const TitleTextWidth& width);
