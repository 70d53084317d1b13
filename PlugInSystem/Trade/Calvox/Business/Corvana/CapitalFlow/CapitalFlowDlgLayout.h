#pragma once

// Where the agreement dialog puts its two buttons and its browser, from the client size, each
// button's own size and the dpi (offsets are pixels at 96 dpi, scaled): the agree button ends
// 10 left of the centre and the decline button starts 10 right of it, both 5 above the
// bottom; the browser spans the width from 1 below the top to 5 above the agree button.
#include <QRect>
#include <QSize>

struct SCapitalFlowDlgLayout {
    QRect agree;
    QRect decline;
    QRect browser;
    bool operator==(const SCapitalFlowDlgLayout&) const = default;
};

[[nodiscard]] SCapitalFlowDlgLayout LayOutCapitalFlowDlg(const QSize& client, const QSize& agree, const QSize& decline,
                                                         int dpi);
