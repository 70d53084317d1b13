#include "Business/Corvana/Login/LoginDlgLayout.h"

#include "Common/Controls/DpiScale.h"

namespace {

// The design at 96 dpi.
constexpr int kTitleBand = 30;
constexpr int kCorner = 21;
constexpr int kLabelGap = 5;
constexpr int kControlLeft = 95;
constexpr int kControlWidth = 150;
constexpr int kRightColumn = 255;
constexpr int kRowHeight = 22;
constexpr int kRowPitch = 26;
constexpr int kFirstRow = 38;
constexpr int kCheckBox = 16;
constexpr int kButtonsTop = 172;
constexpr int kButtonGap = 10;

int S(int pixels, int dpi)
{
    return ScaleByDpi(pixels, dpi);
}

QRect R(int x, int y, int w, int h, int dpi)
{
    return {S(x, dpi), S(y, dpi), S(w, dpi), S(h, dpi)};
}

}  // namespace

SLoginDlgLayout LayOutLoginDlg(int dpi)
{
    if (dpi <= 0)
        dpi = 96;
    SLoginDlgLayout l;
    const int width = kLoginBackgroundSize.width();
    const int height = kLoginBackgroundSize.height();
    l.client = QSize(S(width, dpi), S(height, dpi));
    l.titleBand = R(0, 0, width, kTitleBand, dpi);
    l.titleIcon = R(15, 6, 18, 18, dpi);
    l.titleTextLeft = S(45, dpi);
    // The close button: 18 × 18, 5 pixels inside the right edge and 8 below the top.
    l.close = QRect(l.client.width() - S(5 + 18, dpi), S(8, dpi), S(18, dpi), S(18, dpi));

    auto row = [&](int index) { return kFirstRow + index * kRowPitch; };
    const int boxInset = (kRowHeight - kCheckBox) / 2;
    l.accountType = R(kControlLeft, row(0), kControlWidth, kRowHeight, dpi);
    l.tradeKind = R(kRightColumn, row(0), 90, kRowHeight, dpi);
    l.account = R(kControlLeft, row(1), kControlWidth, kRowHeight, dpi);
    l.protect = R(kRightColumn, row(1) + boxInset, kCheckBox, kCheckBox, dpi);
    // One row below the account: its left, width and height, moved down by the distance
    // between the bottom edges of the account type and the account.
    l.password = l.account.translated(0, l.account.bottom() - l.accountType.bottom());
    l.remember = R(kRightColumn, row(2) + boxInset, kCheckBox, kCheckBox, dpi);
    l.safetyMode = R(kControlLeft, row(3), kControlWidth, kRowHeight, dpi);
    l.code = R(kControlLeft, row(4), kControlWidth, kRowHeight, dpi);
    // The picture keeps its left edge, top and height; its right edge is 15 pixels inside
    // the client area's right edge.
    const QRect picture = R(kRightColumn, row(4) - 2, 0, kRowHeight + 4, dpi);
    l.picture = QRect(picture.left(), picture.top(), l.client.width() - S(15, dpi) - picture.left(), picture.height());

    const QSize button = kLoginButtonImageSize;
    int x = kControlLeft;
    l.ok = R(x, kButtonsTop, button.width(), button.height(), dpi);
    x += button.width() + kButtonGap;
    l.cancel = R(x, kButtonsTop, button.width(), button.height(), dpi);
    l.commSettings = R(kRightColumn, kButtonsTop, button.width(), button.height(), dpi);
    l.help = R(kRightColumn + button.width() + kButtonGap, kButtonsTop, kLoginHelpImageSize.width(),
               kLoginHelpImageSize.height(), dpi);

    // The status line: from 10 right of the left edge to 100 left of the right edge, 16 high,
    // its bottom 10 above the bottom; the brand icon 10 from the right and bottom edges.
    l.status = QRect(S(10, dpi), l.client.height() - S(10 + 16, dpi), l.client.width() - S(110, dpi), S(16, dpi));
    l.brandIcon = QRect(l.client.width() - S(10 + kLoginBrandIconSize.width(), dpi),
                        l.client.height() - S(10 + kLoginBrandIconSize.height(), dpi),
                        S(kLoginBrandIconSize.width(), dpi), S(kLoginBrandIconSize.height(), dpi));
    l.labelGap = S(kLabelGap, dpi);
    l.cornerDiameter = S(kCorner, dpi);
    return l;
}
