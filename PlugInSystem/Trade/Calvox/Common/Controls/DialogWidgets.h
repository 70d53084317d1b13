#pragma once

// What the dialogs of every plug-in draw with: the template and message fonts, icons at the
// size the layout reserved. Needs a GUI application.
#include <QFont>
#include <QPixmap>

class QIcon;

// The templates' font: "宋体" 10 points at dpi.
[[nodiscard]] QFont DialogTemplateFont(int dpi);
// The confirmation message's font: "黑体" of pixelHeight, medium weight. Where no Hei face is
// installed the Song face draws it, so the Chinese text never falls to a face without it.
[[nodiscard]] QFont MessageFont(int pixelHeight);
// The icon at pixels × pixels. A style that has no picture that large gives its largest,
// which is scaled up, so the icon keeps the size the layout reserved for it.
[[nodiscard]] QPixmap IconPixmap(const QIcon& icon, int pixels);
