#pragma once

// The pictures of the login dialog, drawn in code at the size they are shown: the ground with
// its title band, the image buttons' state strips, the close button, the title icon and the
// brand mark. Needs a GUI application.
#include <QPixmap>
#include <QRect>
#include <QSize>

class QPainter;

// The whole ground of the dialog at its client size: a blue title band of titleHeight pixels,
// a light body and a footer band above the bottom for the status line.
[[nodiscard]] QPixmap LoginBackground(QSize client, int titleHeight, int footerTop);

// A strip of four images of size image stacked top to bottom: normal, focused, pressed,
// disabled (the style-0 strip of an image button). The captions are drawn by the buttons.
[[nodiscard]] QPixmap LoginButtonStrip(QSize image);

// The close button in its normal or pressed state.
void DrawLoginCloseButton(QPainter& painter, const QRect& rect, bool pressed);
// The product's small mark at the start of the title band.
void DrawLoginTitleIcon(QPainter& painter, const QRect& rect);
// The brand mark in the bottom right corner.
void DrawLoginBrandIcon(QPainter& painter, const QRect& rect);
