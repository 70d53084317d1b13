#pragma once

// Where everything of the login dialog sits, as a function of the dpi: the design is 416 × 228
// pixels at 96 dpi with a 30-pixel title band, a column of painted labels, the controls, the
// row of image buttons and the status line at the bottom; every size scales by dpi / 96.
#include <QRect>
#include <QSize>

#include <array>

struct SLoginDlgLayout {
    QSize client;
    QRect titleBand;
    QRect titleIcon;
    int titleTextLeft = 0;
    QRect close;
    QRect accountType;  // 7001
    QRect tradeKind;    // 7002
    QRect account;      // 7004
    QRect protect;      // 7003, the box alone
    QRect password;     // 40000 (and the hidden 7006 under it)
    QRect remember;     // 7005, the box alone
    QRect safetyMode;   // 7007
    QRect code;         // 7008
    QRect picture;      // 7011
    QRect ok;           // 1
    QRect cancel;       // 2
    QRect commSettings;  // 7010
    QRect help;          // 7009
    QRect status;
    QRect brandIcon;  // 7058, bottom right
    // Painted labels: ending labelGap left of their control, vertically centred on it.
    int labelGap = 0;
    int cornerDiameter = 0;  // of the rounded window outline
};

[[nodiscard]] SLoginDlgLayout LayOutLoginDlg(int dpi);

// The design sizes of the pictures (96-dpi pixels).
inline constexpr QSize kLoginBackgroundSize(416, 228);
inline constexpr QSize kLoginCloseImageSize(18, 36);
inline constexpr QSize kLoginButtonImageSize(70, 24);
inline constexpr QSize kLoginHelpImageSize(66, 24);
inline constexpr QSize kLoginBrandIconSize(87, 14);
