#pragma once

// The widget side of the central plug-in's dialogs: fonts, icons, placement. Needs a GUI
// application.
#include <QFont>
#include <QPixmap>

class QIcon;
class QWidget;

// The templates' font: "宋体" 10 points at dpi.
[[nodiscard]] QFont DialogTemplateFont(int dpi);
// The confirmation message's font: "黑体" of pixelHeight, medium weight. Where no Hei face is
// installed the Song face draws it, so the Chinese text never falls to a face without it.
[[nodiscard]] QFont MessageFont(int pixelHeight);
// The icon at pixels × pixels. A style that has no picture that large gives its largest,
// which is scaled up, so the icon keeps the size the layout reserved for it.
[[nodiscard]] QPixmap IconPixmap(const QIcon& icon, int pixels);
// Moves the dialog to the middle of over (or of the screen without it), inside the screen.
void CentreDialog(QWidget* dialog, const QWidget* over);
