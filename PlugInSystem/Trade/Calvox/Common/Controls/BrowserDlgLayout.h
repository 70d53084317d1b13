#pragma once

// How the document browser dialogs lay themselves out, as a plain function of measured sizes
// (pixels at the screen's dpi).
#include <QRect>
#include <QSize>

struct SBrowserDlgLayout {
    QRect browser;
    QRect ok;
    bool operator==(const SBrowserDlgLayout&) const = default;
};

// OK keeps its size, centred, its bottom 5 s above the client's bottom; the browser spans the
// client's width from s below the top to 5 s above OK.
[[nodiscard]] SBrowserDlgLayout LayOutBrowserDlg(const QSize& client, const QSize& ok, int dpi);
